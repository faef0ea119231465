#include "specialformats/cameraraw/identify/containers.h"

#include <charconv>
#include <string_view>

#include "specialformats/cameraraw/allocation.h"
#include "specialformats/cameraraw/identify/fields.h"

namespace qm::raw {
namespace {

using namespace std::string_view_literals;

constexpr int kHeadSize = 32;

struct HeaderlessFile {
    std::int64_t Size;
    const char* Maker;
    const char* Model;
};

constexpr HeaderlessFile kHeaderlessFiles[] = {
    {62464, "Kodak", "DC20"},        {124928, "Kodak", "DC20"},          {2465792, "NIKON", "E950"},
    {2940928, "NIKON", "E2100"},     {4771840, "NIKON", "E990"},         {5865472, "NIKON", "E4500"},
    {5869568, "NIKON", "E4300"},     {787456, "Creative", "PC-CAM 600"}, {1976352, "Casio", "QV-2000UX"},
    {3217760, "Casio", "QV-3*00EX"}, {6218368, "Casio", "QV-5700"},      {7684000, "Casio", "QV-4000"},
    {9313536, "Casio", "EX-P600"},   {4841984, "Pentax", "Optio S"},     {6114240, "Pentax", "Optio S4"},
    {12582980, "Sinar", ""},
};

void SetNames(Camera& camera, const char* maker, const char* model) {
    camera.MakerName = maker;
    camera.ModelName = model;
}

void ParsePhaseOne(ByteReader& in, std::int64_t signature, Camera& camera) {
    camera.MakerName = "Phase One";
    camera.SensorOffset = signature;
    in.Skip(ValueAt<std::uint32_t>(in, signature + 8) + std::int64_t{136});
    camera.FrameWidth = in.I32();
    in.Skip(12);
    camera.FrameHeight = in.I32();
}

void ParsePlainTiff(ByteReader& in, Camera& camera) {
    RawParseTiff(in, 0, camera);
    const bool isDeveloped = camera.MakerName.startsWith("NIKON") && camera.FrameWidth == 0;
    if (isDeveloped) camera.MakerName.clear();
}

void ParseMinolta(ByteReader& in, Camera& camera) {
    RawParseTiff(in, 48, camera);
    camera.SensorOffset = ValueAt<std::uint32_t>(in, 4) + std::int64_t{8};
    camera.FrameHeight = ValueAt<std::uint16_t>(in, 24);
    camera.FrameWidth = in.U16();
    ReadIfPresent([&] {
        const std::int64_t tiffBlock = std::int64_t{20} + ValueAt<std::uint32_t>(in, 12);
        const auto gains = ValuesAt<4>(in, tiffBlock + 4 + ValueAt<std::uint32_t>(in, tiffBlock) + 12);
        camera.CameraRedRatio = Ratio(gains[0], gains[1]);
        camera.CameraBlueRatio = Ratio(gains[3], gains[2]);
    });
}

// In a real JPEG file another marker follows the EXIF segment.
void ParseExifPrefix(ByteReader& in, Camera& camera) {
    if (ValueAt<std::uint8_t>(in, ValueAt<std::uint16_t>(in, 4) + 4) != 0xFF) RawParseTiff(in, 12, camera);
}

void ParseNucore(ByteReader& in, bool hasBitmapHeader, Camera& camera) {
    constexpr int kPrefixSize = 4096;
    in.Order = ByteOrder::Little;
    if (hasBitmapHeader && ValuesAt<2, std::uint32_t>(in, 38) != std::array{2834U, 2834U}) return;
    SetNames(camera, "Nucore", hasBitmapHeader ? "BMQ" : "RAW");
    camera.SensorOffset = ValueAt<std::uint32_t>(in, 10);
    in.Skip(4);
    camera.FrameWidth = in.I32();
    camera.FrameHeight = in.I32();
    if (!hasBitmapHeader) return;
    if (camera.FrameWidth == 2597) {
        camera.FrameWidth = 2598;
    } else {
        camera.SensorOffset += kPrefixSize;
    }
}

void ParseFujifilm(ByteReader& in, Camera& camera) {
    RawParseTiff(in, ValueAt<std::uint32_t>(in, 84) + std::int64_t{12}, camera);
    in.Order = ByteOrder::Big;
    camera.SensorOffset = ValueAt<std::uint32_t>(in, 100);
}

// 0 when it is no number.
int ParseDecimal(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void RawParseRollei(ByteReader& in, Camera& camera) {
    constexpr int kRecordSize = 128;
    std::int64_t thumbnailWidth = 0;
    std::int64_t thumbnailHeight = 0;
    in.Seek(0);
    while (!in.Accept("EOHD")) {
        const std::string_view record = AsChars(UpToZero(in.View(kRecordSize)));
        const std::string_view key = record.substr(0, record.find('='));
        const int value = ParseDecimal(record.substr(std::min(key.size() + 1, record.size())));
        if (key == "HDR") camera.SensorOffset = value;
        if (key == "X  ") camera.FrameWidth = value;
        if (key == "Y  ") camera.FrameHeight = value;
        if (key == "TX ") thumbnailWidth = value;
        if (key == "TY ") thumbnailHeight = value;
    }
    if (thumbnailWidth < 0 || thumbnailHeight < 0) throw CorruptInput("Impossible thumbnail size");
    camera.SensorOffset += thumbnailWidth * thumbnailHeight * 2;
    SetNames(camera, "Rollei", "d530flex");
}

// Names and values in turn, each ended by a zero, and reduced from 16-bit characters to their low bytes.
Bytes ReadFoveonProperties(ByteReader& in) {
    constexpr std::uint32_t kCameraSection = 0x464D4143;  // "CAMF"
    const std::int64_t directory = ValueAt<std::uint32_t>(in, in.Size() - 4);
    in.Seek(directory);
    while (in.U32() != kCameraSection) continue;
    const std::int64_t section = in.U32();
    in.Seek(section + (ValueAt<std::uint32_t>(in, section + 8) + std::int64_t{3}) * 8);

    const std::int64_t length = std::max<std::int64_t>(directory - in.Position(), 0) / 2;
    Bytes text = NewBuffer<std::uint8_t>("parse_foveon()", length);
    for (std::uint8_t& character : text) character = static_cast<std::uint8_t>(in.U16());
    return text;
}

void ParseFoveon(ByteReader& in, Camera& camera) {
    in.Order = ByteOrder::Little;
    const Bytes properties = ReadFoveonProperties(in);
    ByteView rest = properties;
    const auto takeString = [&rest] {
        const ByteView text = UpToZero(rest);
        rest = rest.subspan(std::min(text.size() + 1, rest.size()));
        return text;
    };
    while (!rest.empty()) {
        const std::string_view name = AsChars(takeString());
        const ByteView value = takeString();
        if (name == "CAMMANUF") camera.MakerName = NameFrom(value);
        if (name == "CAMMODEL") camera.ModelName = NameFrom(value);
    }
    camera.FrameWidth = ValueAt<std::int32_t>(in, 248);
    camera.FrameHeight = in.I32();
}

void Parse(ByteReader& in, std::string_view head, Camera& camera) {
    const auto holds = [head](std::size_t position, std::string_view text) {
        return head.substr(position).starts_with(text);
    };
    if (const std::size_t at = head.find("MMMMRawT"); at != head.npos) return ParsePhaseOne(in, at, camera);
    if (holds(0, "II") || holds(0, "MM")) return (holds(6, "HEAPCCDR") ? RawParseCiff : ParsePlainTiff)(in, camera);
    if (holds(0, "\0MRM"sv)) return ParseMinolta(in, camera);
    if (holds(0, "\xFF\xD8\xFF\xE1") && holds(6, "Exif")) return ParseExifPrefix(in, camera);
    if (holds(0, "BM") || holds(0, "BR")) return ParseNucore(in, holds(0, "BM"), camera);
    if (holds(25, "ARECOYK")) return SetNames(camera, "CONTAX", "N DIGITAL");
    if (holds(0, "FUJIFILM")) return ParseFujifilm(in, camera);
    if (holds(0, "DSC-Image")) return RawParseRollei(in, camera);
    if (holds(0, "FOVb")) return ParseFoveon(in, camera);
    for (const HeaderlessFile& file : kHeaderlessFiles) {
        if (file.Size == in.Size()) SetNames(camera, file.Maker, file.Model);
    }
}

}  // namespace

Camera ParseContainer(ByteReader& in) {
    in.Seek(0);
    const Bytes head = in.ReadBytes(kHeadSize);
    in.Order = StartsWith(head, "II") ? ByteOrder::Little : ByteOrder::Big;
    Camera camera;
    Parse(in, AsChars(head), camera);
    camera.Order = in.Order;
    return camera;
}

}  // namespace qm::raw

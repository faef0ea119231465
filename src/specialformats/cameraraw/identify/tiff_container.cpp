// TIFF-structured camera files, with their sub-directories, EXIF directory and maker note.
#include "metadata/tiff/directory_reader.h"
#include "platform/scoped.h"
#include "specialformats/cameraraw/identify/containers.h"
#include "specialformats/cameraraw/identify/fields.h"

namespace qm::raw {
namespace {

enum Tag {
    kRedBalance = 17,
    kBlueBalance = 18,
    kWidth = 256,
    kHeight = 257,
    kBitsPerSample = 258,
    kCompression = 259,
    kPhotometric = 262,
    kFillOrder = 266,
    kMake = 271,
    kModel = 272,
    kStripOffsets = 273,
    kToneCurve = 291,
    kSoftware = 305,
    kTileOffsets = 324,
    kSubDirectories = 330,
    kSampleFormat = 339,
    kBackName = 33405,
    kExifDirectory = 34665,
    kMakerNote = 37500,
};

enum MakerNoteTag {
    kNikonRatios = 12,
    kNikonEarlyCurve = 140,
    kNikonCurve = 150,
    kNikonGains = 151,
    kOlympusRedBalance = 4119,
    kOlympusBlueBalance = 4120,
};

std::uint32_t FirstValue(const TiffEntry& entry) {
    return static_cast<std::uint32_t>(TiffEntryValueAt(entry, 0));
}

// Of the samples at `offset`, as the directory of their offset names them.
NamedCoding CodingIn(const std::vector<TiffEntry>& entries, std::int64_t offset) {
    NamedCoding coding{.Offset = offset};
    for (const TiffEntry& entry : entries) {
        if (entry.Tag == kCompression) coding.Compression = TiffEntryValueAt(entry, 0);
        if (entry.Tag == kBitsPerSample) coding.BitsPerSample = TiffEntryValueAt(entry, 0);
        if (entry.Tag == kSampleFormat) coding.SampleFormat = TiffEntryValueAt(entry, 0);
        if (entry.Tag == kFillOrder) coding.FillOrder = TiffEntryValueAt(entry, 0);
    }
    return coding;
}

class TiffParser {
public:
    TiffParser(ByteReader& in, std::int64_t base, Camera& camera)
        : in_(in), base_(base), reader_(in, base), camera_(camera) {}

    void Parse() {
        in_.Seek(base_);
        for (const TiffDirectoryPlace& place : reader_.ReadChain(reader_.ReadHeader().FirstDirectory)) {
            const std::vector<TiffEntry> entries = ReadEntries(reader_, place.Offset);
            for (const TiffEntry& entry : entries) TakeMainEntry(entry, entries);
        }
        ApplyMakerHabits();
    }

private:
    static constexpr int kMaxDirectories = 256;
    static constexpr std::size_t kMaxValueSize = 1 << 20;

    std::vector<TiffEntry> ReadEntries(TiffDirectoryReader& reader, std::uint32_t offset) {
        std::vector<TiffEntry> entries;
        if (directoriesLeft_ == 0) return entries;
        --directoriesLeft_;
        ReadIfPresent([&] { entries = reader.ReadDirectory(offset, kMaxValueSize).Entries; });
        return entries;
    }

    void TakeMainEntry(const TiffEntry& entry, const std::vector<TiffEntry>& directory) {
        const std::uint32_t value = FirstValue(entry);
        switch (entry.Tag) {
            case kRedBalance: camera_.CameraRedRatio = Ratio(value, 256); break;
            case kBlueBalance: camera_.CameraBlueRatio = Ratio(value, 256); break;
            case kWidth: width_ = value; break;
            case kHeight: height_ = value; break;
            case kMake: camera_.MakerName = NameFrom(entry.Value); break;
            case kModel: camera_.ModelName = NameFrom(entry.Value); break;
            case kBackName: camera_.ModelExtra = NameFrom(entry.Value); break;
            case kStripOffsets:
                firstStrip_ = value;
                firstStripCoding_ = CodingIn(directory, value);
                break;
            case kToneCurve: TakeToneCurve(entry); break;
            case kSoftware:
                if (StartsWith(entry.Value, "Adobe")) camera_.MakerName.clear();
                break;
            case kTileOffsets:
                camera_.MakerName = "Leaf";
                SetFrame(width_, height_, value);
                camera_.SensorCoding = CodingIn(directory, value);
                break;
            case kSubDirectories: ParseSubDirectories(entry); break;
            case kExifDirectory: RawParseExifIfd(value); break;
            default: break;
        }
    }

    void TakeToneCurve(const TiffEntry& entry) {
        camera_.ToneCurvePos = entry.Offset;
        camera_.ToneCurveCount = entry.Count();
    }

    void SetFrame(std::uint32_t width, std::uint32_t height, std::uint32_t offset) {
        camera_.FrameWidth = static_cast<int>(width);
        camera_.FrameHeight = static_cast<int>(height);
        camera_.SensorOffset = offset;
    }

    void ApplyMakerHabits() {
        if (camera_.MakerName.startsWith("OLYMPUS")) {
            camera_.MakerName = "OLYMPUS";
            SetFrame(width_, height_ + height_ % 2, firstStrip_);
            camera_.SensorCoding = firstStripCoding_;
        }
        if (camera_.MakerName == "Canon" && camera_.ModelName != "EOS D2000C") {
            camera_.SensorOffset = firstStrip_;
            camera_.SensorCoding = firstStripCoding_;
        }
        if (camera_.MakerName.isEmpty() && width_ == 680 && height_ == 680) {
            camera_.MakerName = "Imacon";
            camera_.ModelName = "Ixpress";
        }
    }

    void ParseSubDirectories(const TiffEntry& entry) {
        const std::size_t count =
            std::min<std::size_t>(entry.Count(), camera_.MakerName == "Kodak" ? 2 : kMaxDirectories);
        for (std::size_t i = 0; i < count; ++i) RawParseSubIfd(TiffEntryValueAt(entry, i));
    }

    void RawParseSubIfd(std::uint32_t offset) {
        const std::vector<TiffEntry> entries = ReadEntries(reader_, offset);
        for (const TiffEntry& entry : entries) {
            const int value = TiffEntryValueAt(entry, 0);
            switch (entry.Tag) {
                case kWidth: camera_.FrameWidth = value; break;
                case kHeight: camera_.FrameHeight = value; break;
                case kCompression: camera_.RawCompression = value; break;
                case kPhotometric: camera_.RawPhotometric = value; break;
                case kStripOffsets:
                    camera_.SensorOffset = FirstValue(entry);
                    camera_.SensorCoding = CodingIn(entries, camera_.SensorOffset);
                    break;
                case kToneCurve: TakeToneCurve(entry); break;
                default: break;
            }
        }
    }

    void RawParseExifIfd(std::uint32_t offset) {
        if (!camera_.MakerName.startsWith("NIKON") && !camera_.MakerName.startsWith("OLYMPUS")) return;
        const std::vector<TiffEntry> entries = ReadEntries(reader_, offset);
        const auto note = std::ranges::find(entries, kMakerNote, &TiffEntry::Tag);
        if (note != entries.end()) ReadIfPresent([&] { RawParseMakerNote(base_ + note->Offset); });
    }

    void RawParseMakerNote(std::int64_t position) {
        const ScopedValue keepOrder(in_.Order, in_.Order);
        in_.Seek(position);
        const Bytes prefix = in_.ReadBytes(10);
        std::int64_t base = 0;
        std::int64_t directory = StartsWith(prefix, "OLYMP") ? position + 8 : position;
        if (StartsWith(prefix, "Nikon")) {
            base = in_.Position();
            const std::optional<TiffHeader> header = TiffHeader::Parse(in_.Peek(tiff::kHeaderSize));
            if (!header) return;
            in_.Order = header->Order;
            directory = header->FirstDirectory;
        }
        TiffDirectoryReader reader(in_, base);
        for (const TiffEntry& entry : ReadEntries(reader, directory)) {
            ReadIfPresent([&] { TakeMakerNoteEntry(entry, base + entry.Offset); });
        }
    }

    void TakeMakerNoteEntry(const TiffEntry& entry, std::int64_t data) {
        switch (entry.Tag) {
            case kNikonRatios: {
                const auto terms = ValuesAt<4, std::uint32_t>(in_, data);
                SetRatios(Ratio(terms[0], terms[1]), Ratio(terms[2], terms[3]));
                break;
            }
            case kNikonEarlyCurve: camera_.ToneCurvePos = data + 2112; break;
            case kNikonCurve: camera_.ToneCurvePos = data + 2; break;
            case kNikonGains: ReadNikonGains(data); break;
            case kOlympusRedBalance: camera_.CameraRedRatio = Ratio(FirstValue(entry), 256); break;
            case kOlympusBlueBalance: camera_.CameraBlueRatio = Ratio(FirstValue(entry), 256); break;
            default: break;
        }
    }

    void ReadNikonGains(std::int64_t data) {
        if (camera_.ModelName == "NIKON D100 ") {
            const auto gains = ValuesAt<2>(in_, data + 72);
            SetRatios(Ratio(gains[0], 256), Ratio(gains[1], 256));
        } else if (camera_.ModelName == "NIKON D2H") {
            const auto gains = ValuesAt<4>(in_, data + 10);
            SetRatios(Ratio(gains[0], gains[1]), Ratio(gains[3], gains[2]));
        } else if (camera_.ModelName == "NIKON D70") {
            const auto gains = ValuesAt<4>(in_, data + 20);
            SetRatios(Ratio(gains[0], gains[1]), Ratio(gains[2], gains[3]));
        }
    }

    void SetRatios(float red, float blue) {
        camera_.CameraRedRatio = red;
        camera_.CameraBlueRatio = blue;
    }

    ByteReader& in_;
    std::int64_t base_;
    TiffDirectoryReader reader_;
    Camera& camera_;
    int directoriesLeft_ = kMaxDirectories;

    // The last ones in the main chain, which for most makers describe a preview.
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t firstStrip_ = 0;
    NamedCoding firstStripCoding_;
};

}  // namespace

void RawParseTiff(ByteReader& in, std::int64_t base, Camera& camera) {
    TiffParser(in, base, camera).Parse();
}

}  // namespace qm::raw

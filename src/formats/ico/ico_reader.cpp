#include <algorithm>
#include <optional>

#include "formats/bmp/bmp_format.h"
#include "formats/common/reading.h"
#include "formats/ico/ico_directory.h"
#include "formats/ico/ico_format.h"
#include "formats/ico/ico_image.h"
#include "formats/png/png_format.h"
#include "imagecore/encoding/bits.h"

namespace qm::ico {
namespace {

constexpr int kLargestTrustedSide = 2047;

// 0 when nothing tells.
int BitCountOf(int stated, int colorCount) {
    return stated != 0 || colorCount == 0 ? stated : IECeilLog2(colorCount);
}

void ListImages(const Directory& directory, IconParams& params) {
    params.ICOSizes.fill({0, 0});
    params.ICOBitCounts.fill(0);
    for (std::size_t i = 0; i < std::min(directory.Entries.size(), params.ICOSizes.size()); ++i) {
        const DirectoryEntry& entry = directory.Entries[i];
        const int bitCount = BitCountOf(entry.BitCount, entry.ColorCount);
        params.ICOSizes[i] = entry.Size();
        params.ICOBitCounts[i] = bitCount != 0 ? bitCount : 24;
    }
}

std::optional<DirectoryEntry> SeekImage(ByteReader& in, const Directory& directory, int index) {
    if (index < 0 || index >= std::ssize(directory.Entries)) return std::nullopt;
    const DirectoryEntry& entry = directory.Entries[index];
    in.Seek(entry.Offset);
    // What is there of a cut image could pass for one without its mask.
    if (entry.Offset + std::int64_t{entry.DataSize} > in.Size()) throw TruncatedInput("The file ends inside the image");
    return entry;
}

// A resource has no directory, and gets a blank entry.
std::optional<DirectoryEntry> SeekIcon(TStream& stream, TIOParamsVals& params) {
    params.SetImageCount(1);
    if (params.IsResource) return DirectoryEntry();
    ByteReader in(stream);
    const Directory directory = ReadDirectory(in);
    params.SetImageCount(static_cast<int>(directory.Entries.size()));
    const std::optional<DirectoryEntry> entry = SeekImage(in, directory, params.ICOImageIndex);
    if (entry) ListImages(directory, params);
    return entry;
}

std::optional<DirectoryEntry> SeekCursor(TStream& stream, TIOParamsVals& params) {
    params.SetImageCount(1);
    ByteReader in(stream);
    if (params.IsResource) return DirectoryEntry{.Planes = in.U16(), .BitCount = in.U16()};
    const Directory directory = ReadDirectory(in);
    params.SetImageCount(static_cast<int>(directory.Entries.size()));
    return SeekImage(in, directory, params.CURImageIndex);
}

// Where the directory and the info header disagree on the width, a credible info header is right.
QSize IconSize(QSize listed, QSize stated) {
    const bool isCredible = stated.width() > 0 && std::max(stated.width(), 2 * stated.height()) <= kLargestTrustedSide;
    if (listed.width() != 0 && listed.width() != stated.width() && isCredible) return stated;
    return {listed.width() != 0 ? listed.width() : stated.width(),
            listed.height() != 0 ? listed.height() : stated.height()};
}

// `listedColors` is 0 for as many as the bit count allows.
void ReadPalette(ByteReader& in, const InfoHeader& info, int listedColors, ImageLayout& layout) {
    if (layout.BitCount < 1) throw CorruptInput("No bit count");
    if (layout.BitCount > 8) return;
    const std::uint32_t stated = info.ColorsUsed != 0 ? info.ColorsUsed : listedColors;
    const std::uint32_t most = 1 << layout.BitCount;
    layout.Palette.resize(stated != 0 ? std::min(stated, most) : most);
    for (TRGB& color : layout.Palette) {
        const ByteView entry = in.View(4);
        color = {entry[0], entry[1], entry[2]};
    }
}

void Describe(const InfoHeader& info, const ImageLayout& layout, TIOParamsVals& params) {
    params.SetImageSize(layout.Size);
    SetPixelsPerMeter(params, info.PixelsPerMeterX, info.PixelsPerMeterY);
    params.ColorMap = layout.Palette;
}

void ReadIcon(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const IcoReadOptions& options,
              TIEProgressState& progress) {
    if (!params.IsResource && StartsWith(PeekBytes(stream, 2), "BM")) {
        const BmpReadOptions plain{
            .ParamsOnly = options.ParamsOnly, .IgnoreAlpha = options.IgnoreAlpha, .DataSize = RemainingBytes(stream)};
        return BmpReadImage(stream, bitmap, params, plain, progress);
    }
    const std::optional<DirectoryEntry> entry = SeekIcon(stream, params);
    if (!entry) return;
    if (IsPngStream(stream)) {
        const int count = params.ImageCount;  // of the icon file, not of the PNG image inside it
        PngReadImage(stream, bitmap, params, options.ParamsOnly, progress);
        return params.SetImageCount(count);
    }

    ByteReader in(stream);
    const InfoHeader info = ReadInfoHeader(in);
    if (params.IsResource) {
        params.SetImageIndex(0);
        params.ICOSizes.front() = info.Size;
    }
    ImageLayout layout{.Size = IconSize(entry->StoredSize, info.Size),
                       .BitCount = BitCountOf(info.BitCount != 0 ? info.BitCount : entry->BitCount, entry->ColorCount),
                       .Background = params.ICOBackground,
                       .WithAlpha = !options.IgnoreAlpha};
    layout.KeepIndexes = params.NativePixelFormat && layout.BitCount > 1;
    ReadPalette(in, info, 0, layout);
    Describe(info, layout, params);
    params.BitsPerSample = std::min(layout.BitCount, 8);
    params.SamplesPerPixel = layout.BitCount <= 8 ? 1 : layout.BitCount == 32 ? 4 : 3;
    if (options.ParamsOnly) return;

    if (params.NativePixelFormat && !IsKnownBitCount(layout.BitCount)) throw Exception("Unsupported pixel format");
    DecodeImage(in, layout, bitmap);
    DropOpaqueAlphaChannel(bitmap);
}

void ReadCursor(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const IcoReadOptions& options) {
    const std::optional<DirectoryEntry> entry = SeekCursor(stream, params);
    if (!entry) return;
    if (IsPngStream(stream)) throw CorruptInput("PNG image in a cursor");
    params.CURXHotSpot = entry->Planes;
    params.CURYHotSpot = entry->BitCount;

    ByteReader in(stream);
    const InfoHeader info = ReadInfoHeader(in);
    ImageLayout layout{.Size = params.IsResource ? info.Size : entry->Size(),
                       .BitCount = BitCountOf(info.BitCount, entry->ColorCount),
                       .Background = params.CURBackground,
                       .WithAlpha = !options.IgnoreAlpha};
    ReadPalette(in, info, entry->ColorCount == 255 ? kPaletteEntries : entry->ColorCount, layout);
    Describe(info, layout, params);
    params.BitsPerSample = layout.BitCount;
    params.SamplesPerPixel = 1;
    if (!options.ParamsOnly) DecodeImage(in, layout, bitmap);
}

}  // namespace
}  // namespace qm::ico

namespace qm {

void IcoReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const IcoReadOptions& options,
                  TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { ico::ReadIcon(stream, bitmap, params, options, progress); });
}

void IcoReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress) {
    IcoReadImage(stream, bitmap, params, IcoReadOptions{.ParamsOnly = paramsOnly}, progress);
}

void CurReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const IcoReadOptions& options,
                  TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { ico::ReadCursor(stream, bitmap, params, options); });
}

void CurReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress) {
    CurReadImage(stream, bitmap, params, IcoReadOptions{.ParamsOnly = paramsOnly}, progress);
}

}  // namespace qm

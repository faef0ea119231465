#include <algorithm>
#include <bit>

#include "formats/bmp/bmp_format.h"
#include "formats/bmp/bmp_header.h"
#include "formats/common/packed_indexes.h"
#include "formats/common/reading.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/dib/dib_rle.h"
#include "imagecore/encoding/bits.h"

namespace qm::bmp {
namespace {

constexpr double kMaxRlePixelsPerByte = 128;
constexpr TRGB kBlack{0, 0, 0};
constexpr TRGB kWhite{255, 255, 255};

// One channel of a 16-bit or 32-bit pixel, moved to the top of a byte.
class BitField {
public:
    explicit BitField(std::uint32_t mask) : mask_(mask), shift_(std::countl_zero(mask)) {}

    std::uint8_t operator()(std::uint32_t pixel) const { return std::uint64_t{pixel & mask_} << shift_ >> 24; }

private:
    std::uint32_t mask_;
    int shift_;
};

bool IsRunLengthCoded(const Header& header) {
    return header.Coding == Compression::Rle4 || header.Coding == Compression::Rle8;
}

bool IsSupported(const Header& header) {
    const bool isPlain = header.Coding == Compression::None;
    switch (header.BitCount) {
        case 1: return isPlain;
        case 4: return isPlain || header.Coding == Compression::Rle4;
        case 8: return isPlain || header.Coding == Compression::Rle8;
        case 16:
        case 24:
        case 32: return isPlain || header.Coding == Compression::BitFields;
        default: return false;
    }
}

void Describe(const Header& header, TIOParamsVals& params) {
    params.SetImageCount(1);
    params.SetImageSize(header.Size);
    params.BitsPerSample = header.BitCount == 16 ? 5 : std::min(header.BitCount, 8);
    params.SamplesPerPixel = header.BitCount <= 8 ? 1 : header.BitCount == 32 ? 4 : 3;
    SetPixelsPerMeter(params, header.PixelsPerMeterX, header.PixelsPerMeterY);
    params.ColorMap = header.Palette;
    params.BMPVersion = header.Version;
    if (header.Coding <= Compression::BitFields) {
        params.BMPCompression = IsRunLengthCoded(header) ? TIEBmpCompression::RLE : TIEBmpCompression::Uncompressed;
    }
}

class PixelReader {
public:
    PixelReader(ByteReader& in, const Header& header, TIEBitmap& bitmap, TIEProgressState& progress)
        : in_(in), header_(header), width_(header.Size.width()), bitmap_(bitmap), progress_(progress) {}

    void ReadBilevel();
    void ReadIndexed(bool keepIndexes);
    void ReadRunLengths(std::int64_t size, bool keepIndexes);
    void ReadTrueColor();
    template <typename Word>
    void ReadBitFields(bool withAlpha);

private:
    int ImageRow(int fileRow) const { return header_.IsTopDown ? fileRow : header_.Size.height() - 1 - fileRow; }
    IndexedRowStore AllocateIndexed(bool keepIndexes);

    // Calls `store` with each image row's number and its bytes, without the padding.
    void ForEachRow(const auto& store) {
        const std::int64_t used = IERowLength(width_, header_.BitCount, 8);
        const std::int64_t padding = IERowLength(width_, header_.BitCount) - used;
        for (int row = 0; row < header_.Size.height() && !progress_.Aborted(); ++row) {
            store(ImageRow(row), in_.View(used));
            in_.Skip(std::min(padding, in_.Remaining()));
            progress_.Advance();
        }
    }

    ByteReader& in_;
    const Header& header_;
    int width_;
    TIEBitmap& bitmap_;
    TIEProgressState& progress_;
};

void PixelReader::ReadBilevel() {
    const auto hasColors = [&](TRGB first, TRGB second) { return header_.Palette == std::vector{first, second}; };
    const bool isInverted = hasColors(kWhite, kBlack);
    // A palette of one colour is followed by black.
    if (!isInverted && !hasColors(kBlack, kWhite)) return ReadIndexed(false);

    AllocateImage(bitmap_, header_.Size, ie1g);
    ForEachRow([&](int y, ByteView bits) {
        std::uint8_t* row = bitmap_.GetScanLine(y);
        std::ranges::copy(bits, row);
        if (isInverted) IEInvertBytes(row, bits.size());
    });
}

IndexedRowStore PixelReader::AllocateIndexed(bool keepIndexes) {
    if (keepIndexes) bitmap_.PaletteColors = 1 << header_.BitCount;
    return {bitmap_, header_.Size, header_.Palette, keepIndexes};
}

void PixelReader::ReadIndexed(bool keepIndexes) {
    IndexedRowStore rows = AllocateIndexed(keepIndexes);
    Bytes indexes(width_);
    ForEachRow([&](int y, ByteView packed) {
        if (header_.BitCount == 8) return rows.Store(y, packed);
        UnpackIndexes(packed, header_.BitCount, indexes);
        rows.Store(y, indexes);
    });
}

void PixelReader::ReadRunLengths(std::int64_t size, bool keepIndexes) {
    IndexedRowStore rows = AllocateIndexed(keepIndexes);
    const bool isCutShort = size > in_.Remaining();
    const ByteView data = in_.View(size > 0 && !isCutShort ? size : in_.Remaining());
    const bool isComplete = DecodeDibRle(data, header_.BitCount, header_.Size, [&](int row, ByteView indexes) {
        rows.Store(ImageRow(row), indexes);
        progress_.Advance();
        return !progress_.Aborted();
    });
    if (isCutShort && !isComplete) throw TruncatedInput();
}

void PixelReader::ReadTrueColor() {
    AllocateImage(bitmap_, header_.Size, ie24RGB);
    ForEachRow([&](int y, ByteView pixels) { std::ranges::copy(pixels, bitmap_.GetScanLine(y)); });
}

template <typename Word>
void PixelReader::ReadBitFields(bool withAlpha) {
    const BitField red(header_.Masks.Red);
    const BitField green(header_.Masks.Green);
    const BitField blue(header_.Masks.Blue);
    const BitField opacity(header_.Masks.Alpha);
    const int opaque = opacity(header_.Masks.Alpha);  // less than 255 in a field of fewer than 8 bits

    AllocateImage(bitmap_, header_.Size, ie24RGB);
    TIEBitmap* alpha = withAlpha && opaque > 0 ? &BeginAlphaChannel(bitmap_) : nullptr;
    ForEachRow([&](int y, ByteView words) {
        TRGB* colors = bitmap_.Row<TRGB>(y);
        std::uint8_t* alphaRow = alpha ? alpha->GetScanLine(y) : nullptr;
        for (int x = 0; x < width_; ++x) {
            const auto pixel = Load<Word>(&words[x * sizeof(Word)]);
            colors[x] = {blue(pixel), green(pixel), red(pixel)};
            if (alphaRow) alphaRow[x] = opacity(pixel) * 255 / opaque;
        }
    });
    // Most programs that write 32 bits leave the fourth byte 0, and do not mean an invisible picture by it.
    if (alpha && alpha->IsAllZero()) bitmap_.RemoveAlphaChannel();
    DropOpaqueAlphaChannel(bitmap_);
}

void ReadBitmap(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const BmpReadOptions& options,
                TIEProgressState& progress) {
    ByteReader in(stream);
    const Header header = ReadHeader(in, !options.NoFileHeader && !params.IsResource);
    Describe(header, params);
    if (options.ParamsOnly) return;
    if (!IsSupported(header)) throw CorruptInput("Unsupported bit count or compression");
    RequirePlausibleSize(header.Size, in.Remaining(),
                         IsRunLengthCoded(header) ? kMaxRlePixelsPerByte : 8.0 / header.BitCount);

    progress.Begin(header.Size.height());
    PixelReader pixels(in, header, bitmap, progress);
    if (IsRunLengthCoded(header)) {
        const std::int64_t end = options.DataSize > 0 ? options.DataSize : header.FileSize;
        return pixels.ReadRunLengths(end > 0 ? end - in.Position() : header.ImageSize, params.NativePixelFormat);
    }
    // Alpha that a mask names is taken whatever the settings say.
    const bool isAlphaNamed = header.Masks.IsAlphaNamed;
    switch (header.BitCount) {
        case 1: return pixels.ReadBilevel();
        case 16: pixels.ReadBitFields<std::uint16_t>(isAlphaNamed); break;
        case 24: return pixels.ReadTrueColor();
        case 32: pixels.ReadBitFields<std::uint32_t>(isAlphaNamed || !options.IgnoreAlpha); break;
        default: return pixels.ReadIndexed(params.NativePixelFormat);
    }
    // so that a save with these settings keeps it
    if (isAlphaNamed && bitmap.HasAlphaChannel()) params.BMPAlphaChannel = true;
}

}  // namespace
}  // namespace qm::bmp

namespace qm {

void BmpReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const BmpReadOptions& options,
                  TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { bmp::ReadBitmap(stream, bitmap, params, options, progress); });
}

void BmpReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress) {
    BmpReadImage(stream, bitmap, params, {.ParamsOnly = paramsOnly, .IgnoreAlpha = !params.BMPAlphaChannel}, progress);
}

}  // namespace qm

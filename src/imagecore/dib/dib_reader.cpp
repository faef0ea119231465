#include <algorithm>
#include <bit>

#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/color_words.h"
#include "imagecore/bitmap/dib_bitmap.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/dib/dib_header.h"
#include "imagecore/dib/dib_rle.h"
#include "imagecore/dib/packed_dib.h"
#include "imagecore/dib/video_frame.h"
#include "imagecore/quantize/quantizer.h"
#include "platform/arithmetic.h"
#include "platform/errors.h"
#include "platform/io/byte_reader.h"

namespace qm::dib {
namespace {

[[noreturn]] void ThrowUnsupported() {
    throw CorruptInput("Unsupported kind of bitmap");
}

int ImageRow(const Header& header, int storedRow) {
    return header.BottomUp ? header.Size.height() - 1 - storedRow : storedRow;
}

// The field's bits become the top bits of the byte.
int FieldOf(std::uint16_t pixel, std::uint32_t mask) {
    const std::uint32_t field = mask & 0xFFFF;
    return static_cast<int>((pixel & field) << 8 >> std::bit_width(field));
}

void ConvertRow(const Header& header, ByteView row, TIEBitmap& bitmap, int y) {
    const int width = header.Size.width();
    if (header.BitCount != 16) {
        IEConvertRowBitDepth(row.data(), bitmap.GetScanLine(y), header.BitCount, bitmap.GetBitCount(), width,
                             header.Colors, nullptr);
        return;
    }
    const auto [red, green, blue] = header.Masks;
    for (const std::uint8_t* from = row.data(); TRGB & color : std::span(bitmap.Row<TRGB>(y), width)) {
        const auto pixel = Load<std::uint16_t>(from);
        color = IEMakeRGB(FieldOf(pixel, red), FieldOf(pixel, green), FieldOf(pixel, blue));
        from += sizeof pixel;
    }
}

TIEBitmap ReadRows(const Header& header, ByteView pixels) {
    if (std::ranges::count(std::array{1, 4, 8, 16, 24, 32}, header.BitCount) == 0) ThrowUnsupported();
    if (header.BitCount == 24 && header.Compression == kBitFields) ThrowUnsupported();
    ByteReader in(pixels);
    in.Require(CheckedSize(header.RowLength(), header.Size.height()));

    TIEBitmap bitmap = NewBitmap(header.Size, header.BitCount == 1 ? ie1g : ie24RGB);
    for (int row = 0; row < header.Size.height(); ++row) {
        ConvertRow(header, in.View(header.RowLength()), bitmap, ImageRow(header, row));
    }
    const auto& colors = header.Colors;
    if (header.BitCount == 1 && colors.size() >= 2 && IERGBToGray(colors[0]) > IERGBToGray(colors[1])) {
        IEInvertBitmapRows(bitmap);
    }
    return bitmap;
}

TIEBitmap ReadRuns(const Header& header, ByteView pixels) {
    // Two bytes hold up to 255 pixels. Beyond that, the data may skip no more than a large screen's worth.
    constexpr std::size_t kSkippablePixels = 3840 * 2160;
    if (header.BitCount != (header.Compression == kRle8 ? 8 : 4)) ThrowUnsupported();
    if (CheckedSize(header.Size.width(), header.Size.height()) > pixels.size() * 128 + kSkippablePixels) {
        throw TruncatedInput();
    }
    TIEBitmap bitmap = NewBitmap(header.Size, ie24RGB);
    const auto storeRow = [&](int row, ByteView indexes) {
        IEConvertRowBitDepth(indexes.data(), bitmap.GetScanLine(ImageRow(header, row)), 8, 24, header.Size.width(),
                             header.Colors, nullptr);
        return true;
    };
    if (!DecodeDibRle(pixels, header.BitCount, header.Size, storeRow)) throw TruncatedInput();
    return bitmap;
}

TIEBitmap ReadFrame(const Header& header, ByteView pixels) {
    const auto frameSize = VideoFrameSize(header.Compression, header.Size);
    if (!frameSize || *frameSize == 0) ThrowUnsupported();
    if (pixels.size() < *frameSize) throw TruncatedInput();
    TIEBitmap bitmap = NewBitmap(header.Size, ie24RGB);
    VideoFrameToBitmap(header.Compression, pixels, bitmap, header.BottomUp);
    return bitmap;
}

TIEBitmap ReadPixels(const Header& header, ByteView pixels) {
    switch (header.Compression) {
        case kUncompressed:
        case kBitFields: return ReadRows(header, pixels);
        case kRle4:
        case kRle8: return ReadRuns(header, pixels);
        default: return ReadFrame(header, pixels);
    }
}

}  // namespace
}  // namespace qm::dib

namespace qm {

int CopyDibToBitmap(ByteView dib, TIEBitmap& bitmap, ByteView pixels) {
    try {
        const dib::Header header = dib::ReadHeader(dib);
        if (header.BitCount == 0) return 0;
        ReplacePicture(bitmap, dib::ReadPixels(header, pixels.empty() ? dib.subspan(header.PixelOffset) : pixels));
        return header.BitCount;
    } catch (const EReadError&) {
        return 0;
    }
}

int IEPackedDibToDibBitmap(ByteView dib, TIEDibbitmap& bitmap, ByteView pixels) {
    TIEBitmap picture;
    const int bitCount = CopyDibToBitmap(dib, picture, pixels);
    if (bitCount == 0 || !bitmap.Allocate(picture.GetWidth(), picture.GetHeight(), picture.GetPixelFormat())) return 0;
    CopyRows(picture, bitmap);
    return bitCount;
}

int CopyBmpFileToBitmap(ByteView file, TIEBitmap& bitmap) {
    if (!StartsWith(file, "BM") || file.size() < dib::kFileHeaderSize) return CopyDibToBitmap(file, bitmap);
    const std::size_t pixelOffset = Load<std::uint32_t>(&file[dib::kFileHeaderSize - 4]);
    if (pixelOffset >= file.size()) return 0;
    const bool offsetGiven = pixelOffset >= dib::kFileHeaderSize + dib::kInfoHeaderSize;
    return CopyDibToBitmap(file.subspan(dib::kFileHeaderSize), bitmap,
                           offsetGiven ? file.subspan(pixelOffset) : ByteView());
}

}  // namespace qm

#include <algorithm>

#include "formats/common/packed_indexes.h"
#include "formats/common/reading.h"
#include "formats/ico/ico_image.h"
#include "imagecore/dib/dib_header.h"
#include "imagecore/encoding/bits.h"
#include "platform/arithmetic.h"

namespace qm::ico {
namespace {

constexpr TRGB kBlack{0, 0, 0};
constexpr TRGB kWhite{255, 255, 255};

// Bottom-up rows of the input.
class Rows {
public:
    Rows(ByteView data, QSize size, int bitCount)
        : data_(data), height_(size.height()), length_(IERowLength(size.width(), bitCount)) {}

    std::size_t ByteCount() const { return CheckedSize(length_, height_); }
    bool AreComplete() const { return data_.size() >= ByteCount(); }
    ByteView operator[](int y) const { return data_.subspan((height_ - 1 - y) * length_, length_); }

private:
    ByteView data_;
    int height_;
    std::int64_t length_;
};

class ImageDecoder {
public:
    ImageDecoder(const ImageLayout& layout, Rows colors, Rows mask, TIEBitmap& bitmap)
        : layout_(layout), colors_(colors), mask_(mask), bitmap_(bitmap) {}

    void DecodeBilevel();
    void DecodeIndexed();
    void DecodeTrueColor();
    void DecodeWithAlpha();
    void ApplyMask();

private:
    int Width() const { return layout_.Size.width(); }
    int Height() const { return layout_.Size.height(); }

    const ImageLayout& layout_;
    Rows colors_;
    Rows mask_;
    TIEBitmap& bitmap_;
};

// Under the mask a colour bit of 0 shows the background, and one of 1 its opposite.
void ImageDecoder::DecodeBilevel() {
    AllocateImage(bitmap_, layout_.Size, ie1g);
    const std::uint8_t background = layout_.Background == kWhite ? 0xFF : 0;
    for (int y = 0; y < Height(); ++y) {
        std::ranges::transform(colors_[y].first(IERowLength(Width(), 1, 8)), mask_[y], bitmap_.GetScanLine(y),
                               [&](std::uint8_t color, std::uint8_t mask) { return color ^ (mask & background); });
    }
}

void ImageDecoder::DecodeIndexed() {
    if (layout_.KeepIndexes) bitmap_.PaletteColors = 1 << layout_.BitCount;
    IndexedRowStore store(bitmap_, layout_.Size, layout_.Palette, layout_.KeepIndexes);
    Bytes indexes(Width());
    for (int y = 0; y < Height(); ++y) {
        UnpackIndexes(colors_[y], layout_.BitCount, indexes);
        store.Store(y, indexes);
        if (layout_.KeepIndexes) continue;
        TRGB* pixels = bitmap_.Row<TRGB>(y);
        for (int x = 0; x < Width(); ++x) {
            if (IETestRowBit(mask_[y].data(), x)) pixels[x] = layout_.Background;
        }
    }
}

void ImageDecoder::DecodeTrueColor() {
    AllocateImage(bitmap_, layout_.Size, ie24RGB);
    for (int y = 0; y < Height(); ++y) {
        std::ranges::copy(colors_[y].first(sizeof(TRGB) * Width()), bitmap_.GetScanLine(y));
    }
}

// Fourth bytes that are all 0 come from a program that knew only the mask.
void ImageDecoder::DecodeWithAlpha() {
    AllocateImage(bitmap_, layout_.Size, ie24RGB);
    TIEBitmap* alpha = layout_.WithAlpha ? &BeginAlphaChannel(bitmap_) : nullptr;
    for (int y = 0; y < Height(); ++y) {
        StoreRowWithAlpha(std::span(reinterpret_cast<const TRGB32*>(colors_[y].data()), Width()), y, bitmap_, alpha);
    }
    if (alpha && alpha->IsAllZero()) bitmap_.RemoveAlphaChannel();
}

void ImageDecoder::ApplyMask() {
    TIEBitmap& alpha = BeginAlphaChannel(bitmap_);
    if (!mask_.AreComplete()) return;
    for (int y = 0; y < Height(); ++y) {
        std::uint8_t* opacity = alpha.GetScanLine(y);
        for (int x = 0; x < Width(); ++x) opacity[x] = IETestRowBit(mask_[y].data(), x) ? 0 : 255;
    }
}

}  // namespace

InfoHeader ReadInfoHeader(ByteReader& in) {
    const std::uint32_t headerSize = in.U32();
    InfoHeader header{.Size = QSize{in.I32(), in.I32() / 2}};
    in.Skip(2);  // planes
    header.BitCount = in.U16();
    in.Skip(8);  // compression and image size
    header.PixelsPerMeterX = in.I32();
    header.PixelsPerMeterY = in.I32();
    header.ColorsUsed = in.U32();
    in.Skip(4);  // colours that are important
    if (headerSize > dib::kInfoHeaderSize) in.Skip(headerSize - dib::kInfoHeaderSize);
    return header;
}

bool IsKnownBitCount(int bitCount) {
    return std::ranges::count(std::array{1, 4, 8, 24, 32}, bitCount) > 0;
}

void DecodeImage(ByteReader& in, const ImageLayout& layout, TIEBitmap& bitmap) {
    if (layout.Size.isEmpty() || !IsKnownBitCount(layout.BitCount)) throw CorruptInput("Impossible size or bit count");
    const std::size_t colorsSize = Rows({}, layout.Size, layout.BitCount).ByteCount();
    const std::size_t maskSize = Rows({}, layout.Size, 1).ByteCount();
    in.Require(colorsSize);
    const bool hasMask = layout.BitCount <= 8 || static_cast<std::size_t>(in.Remaining()) - colorsSize >= maskSize;
    const ByteView data = in.View(colorsSize + (hasMask ? maskSize : 0));

    ImageDecoder decoder(layout, {data, layout.Size, layout.BitCount}, {data.subspan(colorsSize), layout.Size, 1},
                         bitmap);
    if (layout.BitCount == 32) {
        decoder.DecodeWithAlpha();
    } else if (layout.BitCount == 24) {
        decoder.DecodeTrueColor();
    } else if (layout.BitCount == 1 && layout.Palette == std::vector{kBlack, kWhite}) {
        decoder.DecodeBilevel();
    } else {
        decoder.DecodeIndexed();
    }
    if (layout.WithAlpha && !bitmap.HasAlphaChannel()) decoder.ApplyMask();
}

}  // namespace qm::ico

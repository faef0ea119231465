#include <optional>

#include "formats/common/packed_indexes.h"
#include "formats/common/writing.h"
#include "formats/ico/ico_image.h"
#include "imagecore/dib/dib_header.h"
#include "imagecore/encoding/bits.h"
#include "platform/io/byte_writer.h"

namespace qm::ico {
namespace {

constexpr int kRowAlignment = 4;

class ImageEncoder {
public:
    ImageEncoder(const TIEBitmap& bitmap, int bitCount)
        : bitmap_(bitmap), alpha_(TransparencyOf(bitmap)), width_(bitmap.GetWidth()), bitCount_(bitCount) {}

    void AddInfoHeader(const TIOParamsVals& params);
    void AddBilevel();
    void AddIndexed(TIOParamsVals& params);
    void AddTrueColor();
    void AddMask();
    Bytes Take() { return out_.Take(); }

private:
    bool IsTransparent(int x, int y) const { return alpha_ && alpha_->GetBytePixel(x, y) != 255; }
    void AddPalette(std::span<const TRGB> palette);
    void AddRows(const std::function<Bytes(int y)>& row);

    const TIEBitmap& bitmap_;
    const TIEBitmap* alpha_;
    int width_;
    int bitCount_;
    ByteWriter out_;
};

void ImageEncoder::AddInfoHeader(const TIOParamsVals& params) {
    const std::int64_t height = bitmap_.GetHeight();
    out_.U32(dib::kInfoHeaderSize);
    out_.I32(width_);
    out_.I32(2 * height);
    out_.U16(1);  // planes
    out_.U16(bitCount_);
    out_.U32(dib::kUncompressed);
    out_.U32(bitCount_ <= 8 ? IERowLength(width_, bitCount_) * height + width_ * height / 8 : 0);
    out_.I32(PixelsPerMeter(params.GetDpiX()));
    out_.I32(PixelsPerMeter(params.GetDpiY()));
    out_.Zeros(8);  // all colours are used, and important
}

void ImageEncoder::AddPalette(std::span<const TRGB> palette) {
    for (const TRGB color : palette) out_.Field(std::array{color.B, color.G, color.R}, 4);
}

void ImageEncoder::AddRows(const std::function<Bytes(int)>& row) {
    for (int y = bitmap_.GetHeight() - 1; y >= 0; --y) {
        out_.Write(row(y));
        out_.Align(kRowAlignment);
    }
}

void ImageEncoder::AddBilevel() {
    const BilevelImage image(bitmap_);
    AddPalette(image.Palette);
    AddRows([&](int y) { return ToBytes(RowBytes(image.Bitmap(), y)); });
}

// The colours under the mask are XORed onto the screen, so a palette that we make for a picture with transparent
// pixels keeps entry 0 black for them. Without such pixels every entry holds a colour of the picture.
void ImageEncoder::AddIndexed(TIOParamsVals& params) {
    const bool isOwnPalette = bitmap_.GetPixelFormat() == ie8p;
    const int reserved = alpha_ && !isOwnPalette ? 1 : 0;
    const std::optional<TIEBitmap> visible =
        alpha_ ? std::optional(WithHiddenPixelsVisible(bitmap_, *alpha_)) : std::nullopt;
    const IndexedImage image(visible ? *visible : bitmap_, (1 << bitCount_) - reserved);
    std::vector palette(reserved, TRGB{0, 0, 0});
    palette.insert(palette.end(), image.Palette().begin(), image.Palette().end());
    AddPalette(palette);
    if (!isOwnPalette) params.ColorMap = palette;

    AddRows([&](int y) {
        Bytes indexes(width_);
        image.ReadRow(y, indexes);
        for (int x = 0; reserved && x < width_; ++x) indexes[x] = IsTransparent(x, y) ? 0 : indexes[x] + reserved;
        if (bitCount_ == 8) return indexes;
        Bytes nibbles;
        PackNibbles(indexes, nibbles);
        return nibbles;
    });
}

void ImageEncoder::AddTrueColor() {
    const ConvertedImage image(bitmap_, {ie24RGB});
    AddRows([&](int y) {
        if (bitCount_ == 24) return ToBytes(RowBytes(*image, y));
        Bytes pixels;
        ReadRowWithAlpha(*image, alpha_, y, pixels);
        return pixels;
    });
}

void ImageEncoder::AddMask() {
    AddRows([&](int y) {
        Bytes bits(IERowLength(width_, 1));
        for (int x = 0; x < width_; ++x) IEPutRowBit(bits.data(), x, IsTransparent(x, y));
        return bits;
    });
}

}  // namespace

Bytes EncodeImage(const TIEBitmap& bitmap, int bitCount, TIOParamsVals& params) {
    ImageEncoder encoder(bitmap, bitCount);
    encoder.AddInfoHeader(params);
    if (bitCount == 1) {
        encoder.AddBilevel();
    } else if (bitCount <= 8) {
        encoder.AddIndexed(params);
    } else {
        encoder.AddTrueColor();
    }
    encoder.AddMask();
    return encoder.Take();
}

}  // namespace qm::ico

// Single pixels of a bitmap.
#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/pixel_traits.h"

namespace qm {
namespace {

template <TIEPixelFormat F>
auto LoadPixel(const TIEBitmap& bitmap, int x, int y) {
    return PixelTraits<F>::Load(bitmap.GetScanLine(y), x);
}

template <TIEPixelFormat F>
void StorePixel(TIEBitmap& bitmap, int x, int y, typename PixelTraits<F>::Pixel value, bool keepsFull = true) {
    PixelTraits<F>::Store(bitmap.GetScanLine(y), x, value);
    if (!keepsFull && bitmap.Full) bitmap.Full = false;
}

}  // namespace

TRGB TIEBitmap::GetPixelRGB(int x, int y) const {
    TRGB color;
    ReadRowRGB(*this, y, {&color, 1}, x);
    return color;
}

bool TIEBitmap::Get1BitPixel(int x, int y) const {
    return LoadPixel<ie1g>(*this, x, y);
}
void TIEBitmap::Set1BitPixel(int x, int y, bool value) {
    StorePixel<ie1g>(*this, x, y, value, value);
}

std::uint8_t TIEBitmap::GetBytePixel(int x, int y) const {
    return LoadPixel<ie8g>(*this, x, y);
}
void TIEBitmap::SetBytePixel(int x, int y, std::uint8_t value) {
    StorePixel<ie8g>(*this, x, y, value, value == 255);
}

std::uint16_t TIEBitmap::GetWordPixel(int x, int y) const {
    return LoadPixel<ie16g>(*this, x, y);
}
void TIEBitmap::SetWordPixel(int x, int y, std::uint16_t value) {
    StorePixel<ie16g>(*this, x, y, value, value == 65535);
}

float TIEBitmap::GetFloatPixel(int x, int y) const {
    return LoadPixel<ie32f>(*this, x, y);
}
void TIEBitmap::SetFloatPixel(int x, int y, float value) {
    StorePixel<ie32f>(*this, x, y, value, value >= 1);
}

TCMYK TIEBitmap::GetCMYKPixel(int x, int y) const {
    return LoadPixel<ieCMYK>(*this, x, y);
}
void TIEBitmap::SetCMYKPixel(int x, int y, TCMYK value) {
    StorePixel<ieCMYK>(*this, x, y, value);
}

TRGB TIEBitmap::GetRGBPixel(int x, int y) const {
    return LoadPixel<ie24RGB>(*this, x, y);
}
void TIEBitmap::SetRGBPixel(int x, int y, TRGB value) {
    StorePixel<ie24RGB>(*this, x, y, value);
}
TRGB* TIEBitmap::GetRGBPixelPtr(int x, int y) {
    return Row<TRGB>(y) + x;
}

TRGB48 TIEBitmap::GetRGB48Pixel(int x, int y) const {
    return LoadPixel<ieRGB48>(*this, x, y);
}
void TIEBitmap::SetRGB48Pixel(int x, int y, TRGB48 value) {
    StorePixel<ieRGB48>(*this, x, y, value, value == TRGB48{65535, 65535, 65535});
}

std::uint8_t TIEBitmap::GetAlphaPixel(int x, int y) {
    return (isAlpha_ ? this : GetAlphaChannel())->GetBytePixel(x, y);
}

std::uint8_t TIEBitmap::GetAlphaPixel(int x, int y) const {
    const TIEBitmap* channel = isAlpha_ ? this : GetAlphaChannel();
    return channel ? channel->GetBytePixel(x, y) : 255;
}

void TIEBitmap::SetAlphaPixel(int x, int y, std::uint8_t value) {
    (isAlpha_ ? this : GetAlphaChannel())->SetBytePixel(x, y, value);
    if (value < 255) Full = false;
}

}  // namespace qm

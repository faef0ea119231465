#include "imagecore/bitmap/dib_bitmap.h"

#include <cassert>

#include "imagecore/bitmap/platform_bitmaps.h"
#include "platform/errors.h"

namespace qm {

TIEDibbitmap::TIEDibbitmap() = default;
TIEDibbitmap::~TIEDibbitmap() = default;

bool TIEDibbitmap::AllocateDIB(int width, int height, int bitCount) {
    if (width < 1 || height < 1 || (bitCount != 1 && bitCount != 8 && bitCount != 24)) return false;
    FreeDIB();
    try {
        surface_ = std::make_unique<TBitmap>(width, height, bitCount == 1 ? pf1bit : bitCount == 8 ? pf8bit : pf24bit);
    } catch (const EOutOfMemory&) {
        return false;
    }
    return true;
}

void TIEDibbitmap::FreeDIB() {
    surface_.reset();
}

TBitmap& TIEDibbitmap::GetTBitmap() {
    assert(surface_);
    return *surface_;
}

TCanvas& TIEDibbitmap::GetCanvas() {
    return GetTBitmap().GetCanvas();
}

std::uint8_t* TIEDibbitmap::GetScanLine(int row) {
    return surface_->GetScanLine(row);
}
const std::uint8_t* TIEDibbitmap::GetScanLine(int row) const {
    return surface_->GetScanLine(row);
}

int TIEDibbitmap::GetBitCount() const {
    return surface_ ? surface_->GetBitCount() : 0;
}
int TIEDibbitmap::GetHeight() const {
    return surface_ ? surface_->GetHeight() : 0;
}
int TIEDibbitmap::GetWidth() const {
    return surface_ ? surface_->GetWidth() : 0;
}
int TIEDibbitmap::GetRowLen() const {
    return surface_ ? surface_->GetRowLen() : 0;
}

TIEPixelFormat TIEDibbitmap::GetPixelFormat() const {
    switch (GetBitCount()) {
        case 1: return ie1g;
        case 24: return ie24RGB;
        default: return ieNone;
    }
}

bool TIEDibbitmap::Allocate(int width, int height, TIEPixelFormat format) {
    return (format == ie1g || format == ie24RGB) && AllocateDIB(width, height, BitCountOf(format));
}

void TIEDibbitmap::Assign(const TIEBaseBitmap& source) {
    const auto* other = dynamic_cast<const TIEDibbitmap*>(&source);
    if (!other || other == this) return;
    if (AllocateDIB(other->GetWidth(), other->GetHeight(), other->GetBitCount()))
        IECopyTBitmap(*other->surface_, *surface_);
}

}  // namespace qm

// Filling a bitmap with one value, and asking whether it holds only values of one kind.
#include <algorithm>
#include <cstring>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/bitmap/pixel_traits.h"
#include "platform/arithmetic.h"
#include "platform/scoped.h"

namespace qm {
namespace {

template <class Format>
typename Format::Pixel FillPixel(double value) {
    using Pixel = typename Format::Pixel;
    if constexpr (std::is_floating_point_v<Pixel>) {
        return static_cast<Pixel>(value);
    } else if constexpr (std::is_integral_v<Pixel>) {
        return static_cast<Pixel>(Trunc(value));
    } else {
        return Format::FromRGB(IEColorToRGB(Trunc(value)));
    }
}

// `rect` lies inside the bitmap and is not empty.
template <class Format>
void FillPixels(TIEBitmap& bitmap, const TRect& rect, typename Format::Pixel pixel) {
    if constexpr (Format::kFormat == ie1g) {
        for (int y = rect.Top; y < rect.Bottom; ++y) FillBits(bitmap.GetScanLine(y), rect.Left, rect.Width(), pixel);
    } else if constexpr (Format::kFormat == ie32RGB) {
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            for (TRGB32& old : std::span(bitmap.Row<TRGB32>(y) + rect.Left, rect.Width())) {
                old = {pixel.B, pixel.G, pixel.R, old.A};
            }
        }
    } else {
        const std::vector run(rect.Width(), pixel);
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            std::memcpy(bitmap.GetScanLine(y) + rect.Left * sizeof pixel, run.data(), run.size() * sizeof pixel);
        }
    }
}

void FillArea(TIEBitmap& bitmap, const TRect& rect, double value) {
    WithPixelFormat(bitmap.GetPixelFormat(),
                    [&]<class Format>(Format) { FillPixels<Format>(bitmap, rect, FillPixel<Format>(value)); });
}

void FillRowBytes(TIEBitmap& bitmap, std::uint8_t byte) {
    const int rowLen = bitmap.GetRowLen();
    for (int y = 0; y < bitmap.GetHeight(); ++y) std::memset(bitmap.GetScanLine(y), byte, rowLen);
}

bool IsMaximum(TIEPixelFormat format, double value) {
    switch (format) {
        case ie1g: return Trunc(value) != 0;
        case ie8p:
        case ie8g: return Trunc(value) == 255;
        case ie16g: return Trunc(value) == 65535;
        case ie32f: return value == 1;
        default: return ColorToRGB(Trunc(value)) == clWhite;
    }
}

bool HoldsOnly(const TIEBitmap& bitmap, std::uint8_t byte) {
    if (bitmap.IsEmpty()) return true;
    const Bytes expected(CeilDiv(bitmap.GetWidth() * bitmap.GetBitCount(), 8), byte);
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        if (std::memcmp(bitmap.GetScanLine(y), expected.data(), expected.size()) != 0) return false;
    }
    return true;
}

constexpr auto kIsGray = [](const auto& color) { return color.R == color.G && color.G == color.B; };

template <TIEPixelFormat F>
bool HoldsOnlyGray(const TIEBitmap& bitmap) {
    const int width = bitmap.GetWidth();
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        const std::uint8_t* row = bitmap.GetScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (!kIsGray(PixelTraits<F>::Load(row, x))) return false;
        }
    }
    return true;
}

}  // namespace

void TIEBitmap::Fill(double value) {
    const TIEPixelFormat format = GetPixelFormat();
    if (format == ieNone) return;
    Full = IsMaximum(format, value);
    if (IsEmpty()) return;

    // Only the fourth byte of ie32RGB survives, so the other formats need not read their rows from a file.
    const ScopedValue access(Access, format == ie32RGB ? TIEDataAccess{iedRead, iedWrite} : TIEDataAccess{iedWrite});
    if (format == ie1g) {
        FillRowBytes(*this, Full ? 255 : 0);
    } else if (GetBitCount() == 8) {
        FillRowBytes(*this, static_cast<std::uint8_t>(Trunc(value)));
    } else {
        FillArea(*this, {0, 0, GetWidth(), GetHeight()}, value);
    }
}

void TIEBitmap::FillRect(int x1, int y1, int x2, int y2, double value) {
    const TRect rect{std::max(x1, 0), std::max(y1, 0), std::min(x2, GetWidth() - 1) + 1,
                     std::min(y2, GetHeight() - 1) + 1};
    if (IsEmpty() || rect.IsEmpty()) return;
    FillArea(*this, rect, GetPixelFormat() == ie1g ? Trunc(value) & 0xFF : Trunc(value));
}

void TIEBitmap::UpdateFullFlag() {
    Full = HoldsOnly(*this, 255);
}

bool TIEBitmap::IsAllZero() const {
    return HoldsOnly(*this, 0);
}

bool TIEBitmap::IsGrayscale() const {
    switch (GetPixelFormat()) {
        case ie8p: return std::ranges::all_of(GetPalette(), kIsGray);
        case ie24RGB: return HoldsOnlyGray<ie24RGB>(*this);
        case ie32RGB: return HoldsOnlyGray<ie32RGB>(*this);
        case ieRGB48: return HoldsOnlyGray<ieRGB48>(*this);
        default: return true;
    }
}

}  // namespace qm

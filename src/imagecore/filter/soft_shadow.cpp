#include "imagecore/filter/soft_shadow.h"

#include <algorithm>
#include <cstdlib>

#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/encoding/bits.h"
#include "imagecore/filter/blur.h"
#include "imagecore/filter/convolve3x3.h"

namespace qm {
namespace {

// Offsets and radii come from files. This keeps the sums of coordinates in range, and is beyond any picture.
constexpr double kLargestMargin = 1 << 24;

int Margin(QPoint offset, double radius) {
    const double reach = std::max(std::abs(1.0 * offset.x()), std::abs(1.0 * offset.y()));
    return Trunc(std::clamp(2 * reach + Trunc(5 * radius), 1.0, kLargestMargin));
}

// What the shadow's alpha is divided by: 1 at full intensity, 3 at none.
double Fading(int intensity) {
    return 3 - std::clamp(intensity, 0, 100) / 100.0 * 2;
}

void MoveArea(TIEBitmap& alpha, const TRect& area, QPoint offset) {
    if (offset.isNull() || area.IsEmpty()) return;
    alpha.MoveRect(area.Left, area.Top, area.Right - 1, area.Bottom - 1, ClampInt(std::int64_t{area.Left} + offset.x()),
                   ClampInt(std::int64_t{area.Top} + offset.y()), 0, true);
}

// Lays a translucent pixel over the shadow, and returns the alpha of the two together. This is the over operator
// in whole numbers: the shares of the pixel and of the shadow, and their sum, are alphas times 255. The colour is
// divided by that sum, so that the pair drawn over anything shows what the pixel drawn over the shadow would.
std::uint8_t LayOverShadow(TRGB& pixel, int ownAlpha, TRGB shadowColor, int shadowAlpha) {
    const int front = ownAlpha * 255;
    const int behind = shadowAlpha * (255 - ownAlpha);
    const int together = front + behind;  // ownAlpha is above 0
    for (const auto channel : {&TRGB::B, &TRGB::G, &TRGB::R}) {
        pixel.*channel = static_cast<std::uint8_t>((front * pixel.*channel + behind * shadowColor.*channel) / together);
    }
    return static_cast<std::uint8_t>(together / 255);
}

// On entry the alpha channel holds the shadow, and `ownAlpha` what `area` of it held before.
void Compose(TIEBitmap& bitmap, const TRect& area, const TIEBitmap& ownAlpha, TRGB color, double fading) {
    const TIEPixelFormat format = bitmap.GetPixelFormat();
    for (int y = area.Top; y < area.Bottom; ++y) {
        const std::uint8_t* ownRow = ownAlpha.GetScanLine(y - area.Top);
        std::uint8_t* alphaRow = bitmap.GetAlphaChannel()->GetScanLine(y);
        std::uint8_t* row = bitmap.GetScanLine(y);
        TRGB* colors = reinterpret_cast<TRGB*>(row);
        for (int x = area.Left; x < area.Right; ++x) {
            const std::uint8_t own = ownRow[x - area.Left];
            std::uint8_t& alpha = alphaRow[x];
            if (own != 0) {
                alpha = format == ie24RGB && own < 255 ? LayOverShadow(colors[x], own, color, alpha) : own;
            } else if (alpha != 0 && (format == ie24RGB || format == ie1g)) {
                if (format == ie24RGB) colors[x] = color;
                if (format == ie1g) IEPutRowBit(row, x, false);
                alpha = static_cast<std::uint8_t>(alpha / fading);
            }
        }
    }
}

// Null for a bitmap that cannot have one.
TIEBitmap* TranslucentAlphaChannel(TIEBitmap& bitmap) {
    TIEBitmap* alpha = bitmap.IsEmpty() ? nullptr : bitmap.GetAlphaChannel();
    if (alpha) alpha->Full = false;
    return alpha;
}

}  // namespace

void IEApplySoftShadow(TIEBitmap& bitmap, const SoftShadow& shadow, bool adaptSize, const TIEProgressEvent& progress) {
    if (!TranslucentAlphaChannel(bitmap)) return;
    if (adaptSize) {
        const int margin = Margin(shadow.Offset, shadow.Radius);
        bitmap.ResizeCanvas(bitmap.GetWidth() + margin, bitmap.GetHeight() + margin, 0, 0, iehCenter, ievCenter);
    }
    TIEBitmap& alpha = *TranslucentAlphaChannel(bitmap);
    const TRect area = BoundsOf(bitmap);
    const TIEBitmap ownAlpha = CopyOfArea(alpha, area);
    IEGaussBlur(alpha, shadow.Radius, progress);
    MoveArea(alpha, area, shadow.Offset);
    Compose(bitmap, area, ownAlpha, shadow.Color, Fading(shadow.Intensity));
}

int IEObjectSoftShadowMargin(const SoftShadow& shadow) {
    return Margin(shadow.Offset, shadow.Radius == 0 ? 2 : shadow.Radius);
}

int IEObjectSoftShadow(TIEBitmap& bitmap, int x1, int y1, int x2, int y2, const SoftShadow& shadow) {
    const bool quick = shadow.Radius == 0;
    const int margin = IEObjectSoftShadowMargin(shadow);
    const auto around = [&](std::int64_t distance) {
        const TRect box{ClampInt(x1 - distance), ClampInt(y1 - distance), ClampInt(x2 + distance),
                        ClampInt(y2 + distance)};
        return FromInclusive(box).Intersected(BoundsOf(bitmap));
    };
    const TRect area = around(margin);
    TIEBitmap* alpha = TranslucentAlphaChannel(bitmap);
    if (!alpha || area.IsEmpty()) return margin;

    const TIEBitmap ownAlpha = CopyOfArea(*alpha, area);
    const TRect blurred = around(margin / 2);
    if (quick) {
        IEConvolve3x3Gray(*alpha, kBlurFilter3x3, blurred.Left, blurred.Top, blurred.Right, blurred.Bottom);
    } else {
        IEBlurGrayRect(*alpha, blurred.Left, blurred.Top, blurred.Right - 1, blurred.Bottom - 1, shadow.Radius);
    }
    MoveArea(*alpha, blurred, shadow.Offset);
    Compose(bitmap, area, ownAlpha, shadow.Color, bitmap.GetPixelFormat() == ie1g ? 1 : Fading(shadow.Intensity));
    return margin;
}

}  // namespace qm

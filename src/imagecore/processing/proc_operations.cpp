// The processing component's operations: each names its formats, its undo caption and its kernel.
#include <algorithm>
#include <cstdlib>

#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/color/black_white.h"
#include "imagecore/color/color_operations.h"
#include "imagecore/encoding/text_conversions.h"
#include "imagecore/filter/blur.h"
#include "imagecore/filter/rank_filter.h"
#include "imagecore/filter/soft_shadow.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imagecore/region/area_fill.h"
#include "imagecore/region/cropping.h"
#include "imagecore/resample/resample.h"

namespace qm {
namespace {

constexpr int kMostReducedColors = 1024;

// `proportional` is what a request of -1 stands for.
int RequestedSide(std::int64_t requested, int present, std::int64_t proportional) {
    if (requested == 0) return present;
    return std::max(ClampInt(requested == -1 ? proportional : std::abs(requested)), 1);
}

}  // namespace

void TLumivexProc::ConvertToGray() {
    ProcessSelection({ie24RGB}, "ConvertToGray", [this](TIEBitmap& bitmap, const TRect& rect) {
        IEConvertToGray24(bitmap, rect.Left, rect.Top, rect.Right, rect.Bottom, OnProgress);
    });
}

void TLumivexProc::Blur(double radius) {
    ProcessSelection({ie8g, ie24RGB}, "Blur " + IEFloatToStrDot(radius),
                     [&](TIEBitmap& bitmap, const TRect&) { IEGaussBlur(bitmap, radius, OnProgress); });
}

void TLumivexProc::Minimum(int size) {
    ProcessSelection({ie1g, ie24RGB}, QString("Minimum %1").arg(size), [&](TIEBitmap& bitmap, const TRect& rect) {
        if (bitmap.GetPixelFormat() == ie1g) {
            IEErode1Bit(bitmap, 1, MorphologyKind::Erode, size, /*invert=*/true, OnProgress);
        } else {
            IEMinimumFilter24(bitmap, size, RankFilterKind::Minimum, rect, OnProgress);
        }
    });
}

void TLumivexProc::Fill(TRGB color) {
    ProcessSelection({}, "Fill",
                     [&](TIEBitmap& bitmap, const TRect& rect) { IEFillRectLoop(bitmap, rect, color, OnProgress); });
}

void TLumivexProc::ConvertTo(int colors, bool threshold) {
    ReduceColors(colors, {}, threshold, QString("ConvertTo %1").arg(colors));
}

void TLumivexProc::ConvertToPalette(int colors, std::span<TRGB> palette, bool threshold) {
    if (colors != 0) ReduceColors(colors, palette, threshold, "ConvertToPalette");
}

void TLumivexProc::ReduceColors(int colors, std::span<TRGB> palette, bool threshold, const QString& caption) {
    ProcessImage({ie24RGB}, caption, [&](TIEBitmap& bitmap) {
        if (colors > kMostReducedColors) return;
        if (colors >= 3) {
            IEReduceColors(bitmap, colors, palette, OnProgress);
            return;
        }
        if (threshold) {
            IEThresholdTo1Bit(bitmap, kMeanGrayThreshold, OnProgress);
        } else {
            IEOrderedDitherTo1Bit(bitmap, OnProgress);
        }
        constexpr TRGB kBlackAndWhite[] = {{0, 0, 0}, {255, 255, 255}};
        std::copy_n(kBlackAndWhite, std::min(std::size(kBlackAndWhite), palette.size()), palette.begin());
    });
}

void TLumivexProc::AddSoftShadow(double radius, int offsetX, int offsetY, bool adaptSize, TColor shadowColor,
                                 int intensity) {
    const SoftShadow shadow{radius, {offsetX, offsetY}, ToRGB(shadowColor), intensity};
    ProcessImage({}, "AddSoftShadow",
                 [&](TIEBitmap& bitmap) { IEApplySoftShadow(bitmap, shadow, adaptSize, OnProgress); });
}

void TLumivexProc::Crop(int x1, int y1, int x2, int y2) {
    CropToRect({x1, y1, x2, y2});
}

void TLumivexProc::CropToRect(const TRect& rect) {
    const TRect area = FromInclusive(rect);
    if (!HasPicture() || area.IsEmpty() || area == BoundsOf(*GetBitmap())) return;
    ProcessImage({}, "Crop", [&](TIEBitmap& bitmap) { CropBitmap(bitmap, rect); });
}

void TLumivexProc::CropToOpaqueArea() {
    if (HasPicture()) CropToRect(IEOpaqueBoundingBox(*GetBitmap()));
}

void TLumivexProc::Clear() {
    ProcessImage({}, "Clear", [this](TIEBitmap& bitmap) { bitmap.Fill(GetBackground()); });
}

void TLumivexProc::Resample(int newWidth, int newHeight, TResampleFilter filter) {
    if (!HasPicture() || GetBitmap()->GetSize() == QSize(newWidth, newHeight)) return;
    ProcessImage({}, QString("Resample %1,%2").arg(newWidth).arg(newHeight), [&](TIEBitmap&) {
        // ResampleTo fires the finish events, whose handlers must find the picture as the view knows it.
        TIEBitmap result;
        if (ResampleTo(result, newWidth, newHeight, filter) && GetBitmap()) {
            ReplacePicture(*GetBitmap(), std::move(result));
        }
    });
}

bool TLumivexProc::ResampleTo(TIEBitmap& target, int newWidth, int newHeight, TResampleFilter filter) {
    if (!HasPicture() || (newWidth < 0 && newHeight < 0)) return false;
    const TIEBitmap& bitmap = *GetBitmap();
    const QSize size = bitmap.GetSize();
    const int width = RequestedSide(newWidth, size.width(), std::int64_t{newHeight} * size.width() / size.height());
    const int height = RequestedSide(newHeight, size.height(), std::int64_t{width} * size.height() / size.width());
    TIEBitmap result = NewBitmap({width, height}, bitmap.GetPixelFormat());
    ResampleBitmap(bitmap, result, filter, OnProgress);
    ReplacePicture(target, std::move(result));
    DoFinishWork();
    return true;
}

void TLumivexProc::ImageResize(int newWidth, int newHeight, int horizAlign, int vertAlign, int alpha) {
    const QSize size(newWidth, newHeight);
    if (!EnsurePixelFormat() || size.isEmpty() || size == GetBitmap()->GetSize()) return;
    ProcessImage({}, QString("ImageResize %1,%2").arg(newWidth).arg(newHeight), [&](TIEBitmap& bitmap) {
        // Filled in place, not by `Clear`, which would take an undo step of its own.
        if (bitmap.GetWidth() < 2 && bitmap.GetHeight() < 2) bitmap.Fill(GetBackground());
        if (alpha < 255) bitmap.GetAlphaChannel();  // creates it, so that the new area can be translucent
        bitmap.ResizeCanvas(newWidth, newHeight, GetBackground(), alpha, static_cast<TIEHAlign>(horizAlign),
                            static_cast<TIEVAlign>(vertAlign));
    });
}

void TLumivexProc::Rotate(double angle, bool antiAlias, TIEAntialiasMode mode, TColor background) {
    if (angle == 0 || !HasPicture()) return;
    const TColor corners = background == kComponentBackground ? GetBackground() : background;
    ProcessImage({}, "Rotate " + IEFloatToStrDot(angle),
                 [&](TIEBitmap& bitmap) { RotateWithAlpha(bitmap, angle, antiAlias, mode, corners, OnProgress); });
}

}  // namespace qm

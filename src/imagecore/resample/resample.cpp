#include "imagecore/resample/resample.h"

#include <vector>

#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/pixel_traits.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/resample/area_weighted.h"
#include "imagecore/resample/fast_linear.h"
#include "imagecore/resample/kernel_resample.h"
#include "imagecore/resample/resample_kernels.h"
#include "imagecore/threads/row_pass.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

void ResampleRGB24(const TIEBitmap& source, TIEBitmap& dest, TResampleFilter filter, const TIEProgressEvent& progress) {
    if (filter == rfProjectBW || filter == rfProjectWB) {
        IEProject24To1Bit(source, dest, filter == rfProjectWB, progress);
        return;
    }
    PrepareDestination(dest, ie24RGB);
    if (filter == rfFastLinear) {
        IEFastLinearResample24(source, dest, progress);
    } else {
        ResampleByKernel(source, dest, IsKernelFilter(filter) ? filter : rfTriangle, progress);
    }
}

void ResampleAlpha(const TIEBitmap& source, TIEBitmap& dest, TResampleFilter filter) {
    const TIEBitmap* from = source.GetAlphaChannel();
    if (!from) {
        dest.RemoveAlphaChannel();
        return;
    }
    TIEBitmap* to = dest.GetAlphaChannel();
    if (!to) return;
    if (filter == rfNone) {
        _IEBmpStretchEx(*from, *to);
    } else {
        IEFilteredResampleGray(*from, *to, filter);
    }
    to->Full = from->Full;
}

}  // namespace

void ResampleBitmap(const TIEBitmap& source, TIEBitmap& dest, TResampleFilter filter,
                    const TIEProgressEvent& progress) {
    if (source.GetSize() == dest.GetSize()) {
        dest.Assign(source);
        return;
    }
    if (source.IsEmpty() || dest.IsEmpty()) return;
    if (filter == rfNone) {
        _IEBmpStretchEx(source, dest, progress);
    } else if (source.GetPixelFormat() == ie1g) {
        _Resample1BitEx(source, dest, filter);
    } else {
        _ResampleEx(source, dest, filter, progress);
    }
    ResampleAlpha(source, dest, filter);
}

void _ResampleEx(const TIEBitmap& source, TIEBitmap& dest, TResampleFilter filter, const TIEProgressEvent& progress) {
    if (source.IsEmpty() || dest.IsEmpty()) return;
    const TIEPixelFormat format = source.GetPixelFormat();
    const bool areaWeighted = filter == rfBilinear || filter == rfBicubic;
    if (areaWeighted && (format == ie24RGB || format == ie8g)) {
        IEResampleBilinear8(source, dest, filter == rfBicubic, progress);
    } else if (areaWeighted && (format == ieRGB48 || format == ie16g)) {
        IEResampleBilinear16(source, dest, filter == rfBicubic, progress);
    } else if (format == ie8g) {
        IEFilteredResampleGray(source, dest, filter);
    } else if (format == ie24RGB) {
        ResampleRGB24(source, dest, filter, progress);
    } else {
        ResampleRGB24(CopyAsRGB24(source), dest, filter, progress);
    }
}

void _ResampleEx(const TIEBaseBitmap& source, TIEBaseBitmap& dest, TResampleFilter filter,
                 const TIEProgressEvent& progress) {
    TIEBitmap from = NewBitmap(source.GetSize(), source.GetPixelFormat());
    TIEBitmap to = NewBitmap(dest.GetSize(), dest.GetPixelFormat());
    if (from.IsEmpty() || to.IsEmpty()) return;
    CopyRows(source, from);
    source.CopyPaletteTo(from);
    _ResampleEx(from, to, filter, progress);
    if (to.GetPixelFormat() == dest.GetPixelFormat()) CopyRows(to, dest);
}

void IEFilteredResampleGray(const TIEBitmap& source, TIEBitmap& dest, TResampleFilter filter) {
    if (source.IsEmpty() || dest.IsEmpty()) return;
    PrepareDestination(dest, source.GetPixelFormat());
    if (IsKernelFilter(filter)) {
        ResampleByKernel(source, dest, filter);
    } else {
        IEFastLinearResample8(source, dest);
    }
}

TIEBitmap& _IEBmpStretchEx(const TIEBitmap& source, TIEBitmap& dest, const TIEProgressEvent& progress) {
    if (source.IsEmpty() || dest.IsEmpty()) return dest;
    PrepareDestination(dest, source.GetPixelFormat());
    const int width = dest.GetWidth();
    const int height = dest.GetHeight();
    const double stepX = 1.0 * source.GetWidth() / width;
    const double stepY = 1.0 * source.GetHeight() / height;

    std::vector<int> columns(width);
    for (int x = 0; x < width; ++x) columns[x] = Trunc(stepX * x);

    WithPixelFormat(source.GetPixelFormat(), [&]<class Format>(Format) {
        const auto stretchRow = [&](int y) {
            const std::uint8_t* from = source.GetScanLine(Trunc(stepY * y));
            std::uint8_t* to = dest.GetScanLine(y);
            for (int x = 0; const int column : columns) Format::Store(to, x++, Format::Load(from, column));
        };
        RunRowPass(height, WorkersFor(source, dest), stretchRow, OnlyChanges(progress),
                   [&](int y) { return y * 100.0 / (height + 0.5); });
    });
    if (source.GetPixelFormat() == ie8p) source.CopyPaletteTo(dest);
    return dest;
}

void IEColorizeTransparentPixels(TIEBitmap& bitmap, TRGB color) {
    if (bitmap.GetPixelFormat() != ie24RGB || !bitmap.HasAlphaChannel()) return;
    const int width = bitmap.GetWidth();
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        const std::uint8_t* alpha = bitmap.GetAlphaChannel()->GetScanLine(y);
        TRGB* pixels = bitmap.Row<TRGB>(y);
        for (int x = 0; x < width; ++x) {
            if (alpha[x] == 0) pixels[x] = color;
        }
    }
}

}  // namespace qm

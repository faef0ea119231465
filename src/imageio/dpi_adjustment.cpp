#include "imageio/dpi_adjustment.h"

#include <algorithm>

#include "formats/common/writing.h"
#include "imagecore/resample/resample.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// No device has pixels longer than this; a file that says so would only make us fill the memory.
constexpr int kMaxAspectRatio = 64;

TIEBitmap Stretched(const TIEBitmap& source, QSize size) {
    TIEBitmap result;
    result.AllocateOrThrow(size.width(), size.height(), source.GetPixelFormat());
    _IEBmpStretchEx(source, result);
    return result;
}

TIEBitmap Resampled(const TIEBitmap& source, QSize size) {
    TIEBitmap result;
    result.AllocateOrThrow(size.width(), size.height(), ie24RGB);
    _ResampleEx(*ConvertedImage(source, {ie24RGB}), result, rfFastLinear);
    return result;
}

int Rescaled(int length, int fromDpi, int toDpi) {
    return std::max(Trunc(static_cast<double>(length) / fromDpi * toDpi), 1);
}

}  // namespace

std::optional<TIEBitmap> IEAdjustDPI(const TIEBitmap& bitmap, TIOParamsVals& params, bool filtered) {
    const int dpiX = params.GetDpiX();
    const int dpiY = params.GetDpiY();
    if (dpiX == dpiY || dpiX <= 0 || dpiY <= 0 || bitmap.IsEmpty()) return std::nullopt;
    if (std::max(dpiX, dpiY) / std::min(dpiX, dpiY) > kMaxAspectRatio) return std::nullopt;

    QSize size = bitmap.GetSize();
    if (size.height() < size.width()) {
        size.setHeight(Rescaled(size.height(), dpiY, dpiX));
        params.SetDpiY(dpiX);
    } else {
        size.setWidth(Rescaled(size.width(), dpiX, dpiY));
        params.SetDpiX(dpiY);
    }
    params.Width = size.width();
    params.Height = size.height();
    return filtered ? Resampled(bitmap, size) : Stretched(bitmap, size);
}

void AdjustBitmapDpi(TIEBitmap& bitmap, TIOParamsVals& params, bool filtered) {
    std::optional<TIEBitmap> adjusted = IEAdjustDPI(bitmap, params, filtered);
    if (!adjusted) return;
    if (bitmap.HasAlphaChannel()) _IEBmpStretchEx(*bitmap.GetAlphaChannel(), BeginAlphaChannel(*adjusted));
    bitmap.Assign(*adjusted);
}

}  // namespace qm

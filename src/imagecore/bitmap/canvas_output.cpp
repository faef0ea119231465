#include "imagecore/bitmap/canvas_output.h"

#include <algorithm>
#include <array>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/color/gamma.h"
#include "imagecore/dib/packed_dib.h"
#include "imagecore/encoding/bits.h"
#include "imagecore/library/debug_log.h"
#include "imagecore/resample/resample.h"
#include "platform/arithmetic.h"
#include "platform/graphics/canvas.h"

namespace qm {
namespace {

constexpr int kDibDpi = 200;

void Trace(const QString& step) {
    WriteDebugLog("TIEBitmap.RenderToCanvas: " + step);
}

void DrawWhole(const TIEBitmap& bitmap, TCanvas& canvas, PixelArea to, double gamma) {
    Trace("filter=none, gamma=1, gamma=0");
    Bytes dib = _CopyBitmaptoDIBEx(bitmap, 0, 0, 0, 0, kDibDpi, kDibDpi);
    if (gamma != 1 && gamma != 0) IEApplyGammaToDIB(dib, gamma);
    Trace("calling _DIBDrawTo");
    _DIBDrawTo(canvas, dib, to, {0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
}

int StripHeight(const TIEBitmap& bitmap, PixelArea to) {
    constexpr std::int64_t kLargestStrip = 40 << 20;
    const std::int64_t rowLen = IERowLength(to.Width, 24, bitmap.GetRowAlignment());
    return ClampInt(
        std::clamp<std::int64_t>(std::min(bitmap.MemoryThreshold / 4, kLargestStrip) / rowLen, 1, to.Height));
}

TIEBitmap Scaled(const TIEBitmap& source, PixelArea to, TResampleFilter filter) {
    Trace(QString("allocating %1x%2").arg(to.Width).arg(to.Height));
    const TIEPixelFormat format = source.GetPixelFormat();
    TIEBitmap scaled;
    scaled.AllocateOrThrow(to.Width, to.Height, format == ie1g && !IsProjection(filter) ? ie24RGB : format);
    if (format == ie1g) {
        Trace("_Resample1BitEx");
        _Resample1BitEx(source, scaled, filter);
    } else if (format == ie24RGB) {
        Trace("_ResampleEx");
        _ResampleEx(source, scaled, filter);
    } else {
        Trace("_IEBmpStretchEx");
        _IEBmpStretchEx(source, scaled);
    }
    return scaled;
}

void ApplyGamma(TIEBitmap& bitmap, double gamma) {
    Trace("gamma");
    const auto table = GammaTable(gamma);
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        for (std::uint8_t& level : std::span(bitmap.GetScanLine(y), bitmap.GetWidth() * sizeof(TRGB)))
            level = table[level];
    }
}

// A printer's page can be far larger than any one DIB that its driver accepts.
void DrawInStrips(const TIEBitmap& bitmap, TCanvas& canvas, PixelArea to, TResampleFilter filter, double gamma) {
    if (to.Width < 1 || to.Height < 1) return;
    const int stripHeight = StripHeight(bitmap, to);
    Trace(QString("stripHeight=%1").arg(stripHeight));
    TIEBitmap scaled = Scaled(bitmap, to, filter);
    if (scaled.GetPixelFormat() == ie24RGB && gamma != 1 && gamma > 0) ApplyGamma(scaled, gamma);
    for (int y = 0; y < to.Height; y += stripHeight) {
        Trace(QString("PrintPict y=%1").arg(y));
        PrintPict(canvas, to.X, to.Y + y, std::min(stripHeight, to.Height - y), to.Width, y, 0, scaled);
    }
}

}  // namespace

void TIEBitmap::RenderToCanvas(TCanvas& canvas, int x, int y, int width, int height, TResampleFilter filter,
                               double gamma) const {
    Trace("begin");
    if (IsEmpty() || width == 0 || height == 0) return;
    if (filter == rfNone) {
        DrawWhole(*this, canvas, {x, y, width, height}, gamma);
    } else {
        DrawInStrips(*this, canvas, {x, y, width, height}, filter, gamma);
    }
    Trace("end");
}

void PrintPict(TCanvas& canvas, int x, int y, int stripHeight, int width, int srcY, int srcX, const TIEBitmap& bitmap) {
    WriteDebugLog("PrintPict: calling _CopyBitmaptoDIBEx");
    const Bytes dib = _CopyBitmaptoDIBEx(bitmap, srcX, srcY, srcX + width, srcY + stripHeight, kDibDpi, kDibDpi);
    WriteDebugLog("PrintPict: calling _DIBDrawTo");
    _DIBDrawTo(canvas, dib, {x, y, width, stripHeight}, {0, 0, width, stripHeight});
    WriteDebugLog("PrintPict: calling GlobalFree");
}

void _DIBDrawTo(TCanvas& canvas, ByteView dib, PixelArea to, PixelArea from) {
    IEDrawDibDraw(canvas, dib, {}, to, from);
}

bool IEDrawDibDraw(TCanvas& canvas, ByteView header, ByteView pixels, PixelArea to, PixelArea from) {
    TIEBitmap picture;
    picture.SetLocation(ieTBitmap);
    if (CopyDibToBitmap(header, picture, pixels) == 0) return false;
    // A printer keeps the image until the page is done, so it must own its pixels.
    canvas.Blit(to.Rect(), picture.GetTBitmap().GetImage().copy(), from.Rect());
    return true;
}

}  // namespace qm

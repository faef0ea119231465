// The I/O component's printing, and its picture of the printed page.

#include <algorithm>

#include "imagecore/image_control.h"
#include "imagecore/library/debug_log.h"
#include "imageio/lumivex_io.h"
#include "platform/arithmetic.h"
#include "platform/graphics/canvas.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr int kPreviewPadding = 5;

// Lengths are typed in by the user. Within this bound the sum of two of them is still an int.
int ToPixels(double pixels) {
    constexpr double kFarOffThePage = 1 << 24;
    return static_cast<int>(std::clamp(pixels, -kFarOffThePage, kFarOffThePage));
}

PrintPage PageOf(TCanvas& canvas) {
    PrintPage page;
    canvas.Paint([&](QPainter& painter) { page = PrintPage::Of(*painter.device()); });
    return page;
}

// The pen inverts, so that the frame shows on the paper and on the picture alike.
void DrawMarginFrame(TCanvas& canvas, Resolution resolution, const QMarginsF& margins) {
    const ScopedValue pen(canvas.Pen, TPen{.Style = psDash, .Mode = pmNot});
    const ScopedValue brush(canvas.Brush.Style, bsClear);
    const QSize size = canvas.GetSize();
    // An edge beyond the page is drawn just outside it: the dashes of a long line take time even where unseen.
    const auto x = [&](double pixels) { return std::clamp(ToPixels(pixels), -1, size.width() + 1); };
    const auto y = [&](double pixels) { return std::clamp(ToPixels(pixels), -1, size.height() + 1); };
    canvas.Rectangle({x(resolution.DpiX * margins.left()), y(resolution.DpiY * margins.top()),
                      x(size.width() - resolution.DpiX * margins.right()),
                      y(size.height() - resolution.DpiY * margins.bottom())});
}

}  // namespace

void TLumivexIO::PrintImage(TCanvas* canvas, const PageLayout& layout) {
    WriteDebugLog("TLumivexIO.PrintImage: begin");
    TCanvas& target = canvas ? *canvas : IODialogs::Instance().GetDefaultPrinterCanvas();
    PrintImageEx(target, PageOf(target), layout);
    WriteDebugLog("TLumivexIO.PrintImage: end");
}

void TLumivexIO::PrintImageEx(TCanvas& canvas, const PrintPage& page, const PageLayout& layout) {
    WriteDebugLog("TLumivexIO.PrintImageEx: begin");
    if (!PrepareBitmap()) return;
    const ImageHost* view = GetAttachedLumivex();
    const Resolution resolution =
        view ? Resolution{view->GetDpiX(), view->GetDpiY()} : Resolution{Params.GetDpiX(), Params.GetDpiY()};
    if (TImage* image = GetAttachedTImage(); image && image->Bitmap.GetPixelFormat() != pf1bit) {
        image->Bitmap.SetPixelFormat(pf24bit);
        PrepareBitmap();
    }
    WriteDebugLog("TLumivexIO.PrintImageEx: setting page sizes");
    const QRectF area = PlacePicture(GetIEBitmap()->GetSize(), resolution, page, layout);
    PrintImagePosEx(canvas, page.Device, area, layout.GammaValue);
    WriteDebugLog("TLumivexIO.PrintImageEx: end");
}

void TLumivexIO::PrintImagePosEx(TCanvas& canvas, Resolution device, const QRectF& area, double gamma) {
    WriteDebugLog("TLumivexIO.PrintImagePosEx: begin");
    if (!PrepareBitmap()) return;
    const TIEBitmap& bitmap = *GetIEBitmap();
    const int width = ToPixels(device.DpiX * area.width());
    const int height = ToPixels(device.DpiY * area.height());
    // Filtering makes the whole scaled picture in memory, which must not happen for one that is miles long.
    const bool withinReason = height <= std::max(bitmap.GetHeight(), 4 * canvas.GetSize().height());
    const TResampleFilter filter = width < bitmap.GetWidth() && withinReason ? PrintResampleFilter : rfNone;
    WriteDebugLog(QString("TLumivexIO.PrintImagePosEx: calling RenderToCanvas %1 subsampling filter")
                      .arg(filter == rfNone ? "without" : "with"));
    bitmap.RenderToCanvas(canvas, ToPixels(device.DpiX * area.x()), ToPixels(device.DpiY * area.y()), width, height,
                          filter, gamma);
    WriteDebugLog("TLumivexIO.PrintImagePosEx: end");
}

void TLumivexIO::DrawPrintPreview(TBitmap& bitmap, QSize limit, const QPaintDevice* printer, const PageLayout& layout) {
    const QPaintDevice& device = printer ? *printer : IODialogs::Instance().GetDefaultPrinter();
    // The scale is kept as a fraction, so that the side which decides it comes out exact.
    const std::int64_t roomX = limit.width() - kPreviewPadding;
    const std::int64_t roomY = limit.height() - kPreviewPadding;
    const bool widthDecides = roomX * device.height() <= roomY * device.width();
    const auto scaled = [&](int value) {
        return std::max(1, ClampInt(widthDecides ? value * roomX / device.width() : value * roomY / device.height()));
    };
    const Resolution resolution{scaled(device.logicalDpiX()), scaled(device.logicalDpiY())};

    bitmap.Allocate(scaled(device.width()), scaled(device.height()), pf24bit);
    TCanvas& canvas = bitmap.GetCanvas();
    canvas.Paint([](QPainter& painter) { painter.fillRect(painter.window(), Qt::white); });
    PrintImageEx(canvas, PrintPage::Of(bitmap.GetSize(), resolution), layout);
    DrawMarginFrame(canvas, resolution, layout.Margins);
}

bool TLumivexIO::ShowPrintPreview(PrintDialogKind kind, const QString& printJobTitle, bool printAnnotations,
                                  const QString& dialogCaption) {
    IODialogs& dialogs = IODialogs::Instance();
    if (PrintDialogResetsPrinter) dialogs.ResetDefaultPrinter();
    if (!PrepareBitmap()) return false;
    if (GetIEBitmap()->GetWidth() <= 1 && GetIEBitmap()->GetHeight() <= 1) return false;
    return dialogs.ShowPrintDialog(*this, {kind, printJobTitle, printAnnotations, dialogCaption});
}

}  // namespace qm

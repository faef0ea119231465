#include "imageio/screen/screen_grab.h"

#include <QPainter>

#include "imagecore/bitmap/bitmap.h"
#include "platform/desktop/desktop.h"

namespace qm {
namespace {

QRect AreaOf(Desktop& desktop, TIECaptureSource source) {
    if (source == iecsScreen) return desktop.GetScreenRect();
    const auto window = desktop.GetActiveWindow();
    if (window && source == iecsForegroundWindow) return window->Frame;
    if (window && source == iecsForegroundWindowClient) return window->Client;
    return {};
}

void DrawArrow(QImage& image, QPoint tip) {
    constexpr std::array<QPoint, 7> kOutline{{{0, 0}, {0, 16}, {4, 12}, {7, 19}, {10, 18}, {7, 11}, {11, 11}}};
    QPainter painter(&image);
    painter.translate(tip);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawPolygon(kOutline.data(), kOutline.size());
}

}  // namespace

QImage GrabScreen(TIECaptureSource source, int cursor) {
    Desktop* desktop = Desktop::Get();
    if (desktop == nullptr) return {};
    const QRect area = AreaOf(*desktop, source) & desktop->GetScreenRect();
    QImage image = desktop->Grab(area);
    if (!image.isNull() && cursor != kNoCaptureCursor) DrawArrow(image, desktop->GetPointerPosition() - area.topLeft());
    return image;
}

void AssignScreenImage(TIEBitmap& bitmap, const QImage& image) {
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    const int width = source.width();
    bitmap.AllocateOrThrow(width, source.height(), ie24RGB);
    bitmap.Full = false;
    for (int y = 0; y < source.height(); ++y) {
        const std::uint8_t* from = source.constScanLine(y);
        std::uint8_t* to = bitmap.GetScanLine(y);
        // Whole words are faster; each one's spare byte is overwritten by the next pixel.
        for (int x = 1; x < width; ++x, from += sizeof(QRgb), to += sizeof(TRGB)) std::memcpy(to, from, sizeof(QRgb));
        std::memcpy(to, from, sizeof(TRGB));
    }
}

}  // namespace qm

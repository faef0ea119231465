#include "imageio/printing/page_layout.h"

#include <QPaintDevice>

namespace qm {
namespace {

QSizeF InInches(QSize pixels, Resolution resolution) {
    return {double(pixels.width()) / resolution.DpiX, double(pixels.height()) / resolution.DpiY};
}

QSizeF PrintedSize(QSize pixels, Resolution picture, Resolution device, QSizeF room, const PageLayout& layout) {
    switch (layout.SizeMode) {
        case TIEPrintSizeMode::Normal:
            return InInches(
                pixels, {picture.DpiX > 1 ? picture.DpiX : device.DpiX, picture.DpiY > 1 ? picture.DpiY : device.DpiY});
        case TIEPrintSizeMode::FitToPage:
            return pixels.isEmpty() ? QSizeF(0, 0) : InInches(pixels, device).scaled(room, Qt::KeepAspectRatio);
        case TIEPrintSizeMode::StretchToPage: return room;
        case TIEPrintSizeMode::SpecifiedSize: return layout.SpecifiedSize;
    }
    return {0, 0};
}

double Position(PagePlace place, double margin, double spareRoom) {
    switch (place) {
        case PagePlace::Start: return margin;
        case PagePlace::Center: return margin + spareRoom / 2;
        case PagePlace::End: return margin + spareRoom;
    }
    return 0;
}

}  // namespace

PrintPage PrintPage::Of(QSize pixels, Resolution resolution) {
    return {resolution, InInches(pixels, resolution)};
}

PrintPage PrintPage::Of(const QPaintDevice& device) {
    return Of({device.width(), device.height()}, {device.logicalDpiX(), device.logicalDpiY()});
}

QRectF PlacePicture(QSize pixels, Resolution picture, const PrintPage& page, const PageLayout& layout) {
    const QSizeF room = page.Size.shrunkBy(layout.Margins);
    const QSizeF size = PrintedSize(pixels, picture, page.Device, room, layout).expandedTo({0, 0});
    const QSizeF spare = room - size;
    return {QPointF(Position(layout.HorizontalPlace, layout.Margins.left(), spare.width()),
                    Position(layout.VerticalPlace, layout.Margins.top(), spare.height())),
            size};
}

}  // namespace qm

#include "dialogs/thumbnails/wrong_image.h"

#include <QPainter>
#include <QSvgRenderer>

#include "imagecore/bitmap/staging.h"

namespace qm {
namespace {

TIEBitmap OurIcon(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const double side = std::min(size.width(), size.height()) / 2.0;
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(":/dialogs/icons/unreadable.svg"))
        .render(&painter, {(size.width() - side) / 2, (size.height() - side) / 2, side, side});
    painter.end();

    TIEBitmap icon = NewBitmap(size, ie24RGB);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            icon.SetRGBPixel(x, y, ToRGB(ToColor(image.pixelColor(x, y))));
            icon.SetAlphaPixel(x, y, qAlpha(image.pixel(x, y)));
        }
    }
    return icon;
}

}  // namespace

TIEBitmap WrongImageFor(const QString& /*fileName*/, QSize size) {
    return OurIcon(size.expandedTo({1, 1}));
}

}  // namespace qm

#include "dialogs/thumbnails/wrong_image.h"

#include <QPainter>
#include <QSvgRenderer>

#include "dialogs/icons/file_icon.h"
#include "formats/ico/icon_images.h"

namespace qm {

TIEBitmap ErrorPicture(QSize size) {
    QImage image(size.expandedTo({1, 1}), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const double side = std::min(size.width(), size.height()) / 2.0;
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(":/dialogs/icons/unreadable.svg"))
        .render(&painter, {(size.width() - side) / 2, (size.height() - side) / 2, side, side});
    painter.end();

    TIEBitmap picture;
    IconToBitmap(image, picture);
    return picture;
}

TIEBitmap WrongImageFor(const QString& fileName, QSize size) {
    TIEBitmap icon;
    GetFileIconBitmap(fileName, icon);
    if (icon.IsEmpty()) return ErrorPicture(size);
    return icon;
}

}  // namespace qm

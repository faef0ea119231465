// How an icon's drawing becomes a picture, both when the program is built and when it runs. The build draws each icon
// in the sizes that the editor shows first, so that a start reads no drawing; other sizes are drawn when asked for.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdint>
#include <cstring>

namespace qm {

// The largest picture of the drawing's proportions that fits the size, on a transparent ground.
inline QImage DrawIcon(QSvgRenderer& drawing, QSize size) {
    if (!drawing.isValid()) return {};
    QSize fitted = drawing.defaultSize();
    if (!fitted.isNull()) fitted.scale(size, Qt::KeepAspectRatio);
    if (fitted.isEmpty()) return {};
    QImage picture(fitted, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    drawing.render(&painter);
    painter.end();
    return picture;
}

// Where the build keeps an icon's picture for a size that it was asked to fit.
inline QString DrawnIconPath(const QString& name, QSize size) {
    return QStringLiteral(":/app/drawn/%1x%2/%3.argb").arg(size.width()).arg(size.height()).arg(name);
}

// A drawn picture as the build keeps it: its width and height as 32-bit numbers, then its premultiplied pixels row by
// row, all in the byte order of the machine that builds and runs the program. Pictures are not read by Qt's image
// readers, because the first picture that those read loads all of Qt's image format plug-ins.
inline QByteArray EncodeDrawnIcon(const QImage& picture) {
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::uint32_t size[] = {static_cast<std::uint32_t>(pixels.width()),
                                  static_cast<std::uint32_t>(pixels.height())};
    QByteArray encoded(reinterpret_cast<const char*>(size), sizeof size);
    for (int y = 0; y < pixels.height(); ++y) {
        encoded.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width() * 4);
    }
    return encoded;
}

// A null picture for anything that is not such an encoding.
inline QImage DecodeDrawnIcon(const QByteArray& encoded) {
    std::uint32_t size[2] = {};
    if (encoded.size() < qsizetype{sizeof size}) return {};
    std::memcpy(size, encoded.constData(), sizeof size);
    if (size[0] == 0 || size[1] == 0 || size[0] > 4096 || size[1] > 4096) return {};
    if (encoded.size() != qsizetype{sizeof size} + qsizetype{size[0]} * size[1] * 4) return {};
    QImage picture(static_cast<int>(size[0]), static_cast<int>(size[1]), QImage::Format_ARGB32_Premultiplied);
    const char* row = encoded.constData() + sizeof size;
    for (int y = 0; y < picture.height(); ++y, row += picture.width() * 4) {
        std::memcpy(picture.scanLine(y), row, picture.width() * 4);
    }
    return picture;
}

}  // namespace qm

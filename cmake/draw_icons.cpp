// Draws icons for the build: draw_icons FOLDER SIZES DRAWING.svg... writes FOLDER/<w>x<h>/<name>.argb for each of the
// comma-separated sizes, such as "16,24".
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <iostream>

#include "app/editor/window/icon_drawing.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: draw_icons FOLDER SIZES DRAWING.svg...\n";
        return 2;
    }
    // The drawings hold no text, so no application is needed, nor a display.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QStringList sides = QString::fromLocal8Bit(argv[2]).split(',');
    for (int index = 3; index < argc; ++index) {
        const QString file = QString::fromLocal8Bit(argv[index]);
        QSvgRenderer drawing(file);
        for (const QString& side : sides) {
            const QSize size(side.toInt(), side.toInt());
            const QImage picture = qm::DrawIcon(drawing, size);
            const QString path = folder.filePath(QStringLiteral("%1x%2/%3.argb")
                                                     .arg(size.width())
                                                     .arg(size.height())
                                                     .arg(QFileInfo(file).completeBaseName()));
            QSaveFile out(path);
            if (picture.isNull() || !QDir().mkpath(QFileInfo(path).path()) || !out.open(QIODevice::WriteOnly) ||
                out.write(qm::EncodeDrawnIcon(picture)) < 0 || !out.commit()) {
                std::cerr << "draw_icons: could not draw " << qPrintable(file) << " in " << qPrintable(side) << '\n';
                return 1;
            }
        }
    }
    return 0;
}

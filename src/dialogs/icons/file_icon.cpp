#include "dialogs/icons/file_icon.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QStyle>

#include "formats/ico/icon_images.h"

namespace qm {

QImage GetFileIcon(const QString& fileName) {
    constexpr QSize kIconSize{32, 32};
    const QFileInfo file(fileName);
    if (!file.exists()) return {};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension);
    const QIcon withoutTheme =
        QApplication::style()->standardIcon(file.isDir() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), withoutTheme));
    return icon.pixmap(kIconSize, 1.0).toImage();
}

void GetFileIconBitmap(const QString& fileName, TIEBitmap& bitmap) {
    IconToBitmap(GetFileIcon(fileName), bitmap);
}

}  // namespace qm

// The icon that the desktop shows for a file. Icon themes belong to the UI thread: call these only there.
#pragma once

#include <QImage>
#include <QString>

namespace qm {

class TIEBitmap;

// The theme's icon for the file's MIME type, 32 pixels square; null when there is no such file.
QImage GetFileIcon(const QString& fileName);

// When there is no icon the bitmap keeps its pixels, and loses its alpha channel.
void GetFileIconBitmap(const QString& fileName, TIEBitmap& bitmap);

}  // namespace qm

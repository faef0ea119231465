// The modal window that shows a previewed picture at its own size.
#pragma once

#include <QString>

class QWidget;

namespace qm {

class TIEBitmap;

// A click zooms, a drag scrolls, and Escape closes it.
void RunPreviewWindow(QWidget* owner, const QString& caption, const TIEBitmap& picture);

}  // namespace qm

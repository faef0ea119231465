// The modal window that shows a previewed picture at its own size.
#pragma once

#include <QString>

#include "document/painting/background.h"

class QWidget;

namespace qm {

class TIEBitmap;

// The chessboard behind a previewed picture, here and in the dialog. `View` is an image view or a thumbnail view.
template <typename View>
void GivePreviewBackground(View& view) {
    constexpr int kSquareSize = 12;
    view.SetBackground(clBtnFace);
    view.SetBackgroundStyle(iebsChessboard);
    view.SetChessboardStyle(kSquareSize, bsSolid);
}

// A click zooms, a drag scrolls, and Escape closes it.
void RunPreviewWindow(QWidget* owner, const QString& caption, const TIEBitmap& picture);

}  // namespace qm

// A fixture with an image view whose client area is 300 x 200, and a mouse for it.
#pragma once

#include <gmock/gmock.h>

#include "imageview/view/lumivex_view.h"
#include "support/layered_pictures.h"

namespace qm {

class ShownView : public testing::Test {
protected:
    ShownView() {
        view.SetBorderStyle(bsNone);
        view.SetScrollBars(ssNone);
        view.SetBackground(clWhite);
        view.resize(300, 200);
        SetCanvas({300, 200});
    }

    void SetCanvas(QSize size) {
        DrawChart(view.GetLayer(0).GetBitmap(), size, 0);
        view.Update();
    }

    TIELayer& AddLayer(const QRect& place) {
        TIELayer& layer = AddChartLayer(view.GetDocument(), place);
        view.DocumentChanged();
        return layer;
    }

    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) { view.MouseDown({at, button, button, keys}); }
    void DragTo(QPoint at) { view.MouseMove({at, Qt::NoButton, Qt::LeftButton, keys}); }
    void Hover(QPoint at) { view.MouseMove({at, Qt::NoButton, {}, keys}); }
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton) { view.MouseUp({at, button, {}, keys}); }

    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        Press(at, button);
        Release(at, button);
    }

    void Drag(QPoint from, QPoint to) {
        Press(from);
        DragTo((from + to) / 2);
        DragTo(to);
        Release(to);
    }

    TRect SelectionBounds() { return view.GetSelection().GetBounds(); }

    TColor ShownAt(int x, int y) {
        view.Paint();
        return view.GetBackBuffer().GetCanvas().GetPixel(x, y);
    }

    QWidget window;
    TLumivexView view{&window};
    Qt::KeyboardModifiers keys;
};

}  // namespace qm

// A vector view on the screen, driven through its window as the mouse and the keyboard would.
#pragma once

#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>
#include <QWindow>

#include "imageio/io_startup.h"
#include "imageview/vector/lumivex_vect.h"
#include "support/sample_objects.h"

namespace qm {

// Points are pixels of the image.
class VectTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureImageIOInstalled();
        view.GetIEBitmap()->Assign(PlainPicture(700, 450, clWhite));
        view.SetDPI(96, 96);
        view.MaxSelectionDistance = 10;
        view.resize(760, 500);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view, 30'000));
        view.Update();
    }

    QPoint InWindow(QPoint point) const {
        return view.viewport()->mapTo(&view, view.GetViewport().BitmapToScreen(point));
    }
    void Press(QPoint at, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(view.windowHandle(), Qt::LeftButton, keys, InWindow(at));
    }
    void MoveTo(QPoint to, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseEvent(QTest::MouseMove, view.windowHandle(), Qt::NoButton, keys, InWindow(to));
    }
    void Release(QPoint at, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseRelease(view.windowHandle(), Qt::LeftButton, keys, InWindow(at));
    }
    void Click(QPoint at, Qt::KeyboardModifiers keys = {}) {
        Press(at, keys);
        Release(at, keys);
    }
    void DoubleClick(QPoint at) {
        QTest::mouseDClick(view.windowHandle(), Qt::LeftButton, {}, InWindow(at));
        MoveTo(at + QPoint(1, 0));
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        Press(from, keys);
        MoveTo((from + to) / 2, keys);
        MoveTo(to, keys);
        Release(to, keys);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers keys = {}) { QTest::keyClick(view.windowHandle(), key, keys); }
    void Type(std::string_view text) {
        for (const char character : text) QTest::keyClick(view.windowHandle(), character);
    }

    QImage Screen() { return view.viewport()->grab().toImage(); }
    TColor ScreenAt(QPoint point) { return ToColor(Screen().pixelColor(view.GetViewport().BitmapToScreen(point))); }
    QImage Flat() {
        TIEBitmap flat;
        view.DrawLayersTo(flat);
        return flat.GetTBitmap().GetImage().copy();
    }
    const std::vector<int>& Selected() const { return view.Objects().SelObjects(); }

    TLumivexVect view;
    ObjectStore& objects = view.Objects();
};

}  // namespace qm

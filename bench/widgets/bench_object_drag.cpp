// One step of dragging an object, from the mouse event to the painted window, must cost little more in a crowded
// document than in one with a single layer and object.
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "imageview/vector/lumivex_vect.h"
#include "imageview/windows/window_routines.h"

namespace {

using namespace qm;

void Populate(TLumivexVect& view, int layers, int objects) {
    view.GetIEBitmap()->Allocate(1920, 1080, ie24RGB);
    for (int layer = 1; layer < layers; ++layer) view.GetLayer(view.AddLayer()).Transparency = 100;
    constexpr TIEVObjKind kKinds[] = {iokBox, iokLine, iokEllipse, iokText, iokMemo};
    for (int i = 0; i < objects; ++i) {
        const int hobj = view.AddNewObject();
        view.SetObjKind(hobj, kKinds[i % std::size(kKinds)]);
        view.SetObjRect(hobj, TRect::Sized((400 + i * 137) % 1000, (300 + i * 71) % 600, 90, 50));
        view.SetObjText(hobj, "Look at this");
        view.SetObjPenWidth(hobj, 3);
        view.GetObjSoftShadow(hobj).Enabled = i % 3 == 1;
    }
    view.SetObjBrushStyle(0, bsSolid);
}

// The view asks the X server whether the button is still down, since the release may go to another window, and
// QTest's events reach Qt alone. So the button is held on the server too, as a user's hand holds it, pressed over the
// empty desktop before the view is shown so that the server's own events do not reach the view.
class HeldPrimaryButton {
public:
    HeldPrimaryButton() : x_(xcb_connect(nullptr, nullptr), xcb_disconnect) { Fake(XCB_BUTTON_PRESS); }
    ~HeldPrimaryButton() { Fake(XCB_BUTTON_RELEASE); }
    HeldPrimaryButton(const HeldPrimaryButton&) = delete;
    HeldPrimaryButton& operator=(const HeldPrimaryButton&) = delete;

private:
    void Fake(std::uint8_t type) {
        if (xcb_connection_has_error(x_.get())) return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x_.get())).data->root;
        if (type == XCB_BUTTON_PRESS)
            xcb_test_fake_input(x_.get(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_test_fake_input(x_.get(), type, XCB_BUTTON_INDEX_1, XCB_CURRENT_TIME, root, 0, 0, 0);
        // A round trip, so that the server has it before the view asks.
        std::free(xcb_get_input_focus_reply(x_.get(), xcb_get_input_focus(x_.get()), nullptr));
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x_;
};

// The dragged object is the lowest, so that all others have to be drawn over it.
void DragStep(benchmark::State& state) {
    const HeldPrimaryButton held;
    if (!IEIsPrimaryButtonDown()) return state.SkipWithError("the button is not held on the desktop");
    TLumivexVect view;
    Populate(view, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    view.SetMouseInteractVt({mivEditObjects});
    view.SelectOnMouseDown = false;
    view.AddSelObject(0);
    view.resize(1100, 660);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) return state.SkipWithError("no window");

    const QPoint start(430, 320);
    int steps = 0;
    const auto step = [&] {
        ++steps;
        QTest::mouseMove(view.windowHandle(), start + QPoint(1 + steps % 50 * 4, steps % 50));
        view.viewport()->repaint();
    };
    QTest::mousePress(view.windowHandle(), Qt::LeftButton, {}, start);
    step();
    for (auto _ : state) step();
    if (view.GetObjLeft(0) == 400) state.SkipWithError("the object did not move");
    QTest::mouseRelease(view.windowHandle(), Qt::LeftButton, {}, start);
}
BENCHMARK(DragStep)->Args({1, 1})->Args({10, 500})->ArgNames({"layers", "objects"})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}

// One step of dragging an object, from the mouse event to the painted window, must cost little more in a crowded
// document than in one with a single layer and object.
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "imageview/windows/window_routines.h"
#include "object_scenes.h"

namespace {

using namespace qm;

void Populate(TLumivexVect& view, int layers, int objects, SceneKinds kinds) {
    view.GetIEBitmap()->Allocate(1920, 1080, ie24RGB);
    for (int layer = 1; layer < layers; ++layer) view.GetLayer(view.AddLayer()).Transparency = 100;
    AddSceneObjects(view, objects, kinds);
}

// The view asks the X server whether the button is still down, since the release may go to another window, and
// QTest's events reach Qt alone. So the button is held on the server too, as a user's hand holds it, pressed over the
// empty desktop before the view is shown so that the server's own events do not reach the view.
class HeldPrimaryButton {
public:
    HeldPrimaryButton() : x_(xcb_connect(nullptr, nullptr), xcb_disconnect) { Press(); }
    ~HeldPrimaryButton() { Release(); }
    HeldPrimaryButton(const HeldPrimaryButton&) = delete;
    HeldPrimaryButton& operator=(const HeldPrimaryButton&) = delete;

    // In the far corner of the desktop, which the view does not reach.
    void Press() { Fake(XCB_BUTTON_PRESS); }
    void Release() { Fake(XCB_BUTTON_RELEASE); }

private:
    void Fake(std::uint8_t type) {
        if (xcb_connection_has_error(x_.get())) return;
        const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(x_.get())).data;
        if (type == XCB_BUTTON_PRESS) {
            xcb_test_fake_input(x_.get(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen.root,
                                static_cast<std::int16_t>(screen.width_in_pixels - 1),
                                static_cast<std::int16_t>(screen.height_in_pixels - 1), 0);
        }
        xcb_test_fake_input(x_.get(), type, XCB_BUTTON_INDEX_1, XCB_CURRENT_TIME, screen.root, 0, 0, 0);
        // A round trip, so that the server has it before the view asks.
        std::free(xcb_get_input_focus_reply(x_.get(), xcb_get_input_focus(x_.get()), nullptr));
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x_;
};

// A view of the document, its lowest object selected and ready to be dragged by a step.
class DragScene {
public:
    explicit DragScene(const benchmark::State& state) {
        Populate(view, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                 static_cast<SceneKinds>(state.range(2)));
        view.SetMouseInteractVt({mivEditObjects});
        view.SelectOnMouseDown = false;
        view.AddSelObject(0);
        view.resize(1100, 660);
        view.show();
    }

    void Press() { QTest::mousePress(view.windowHandle(), Qt::LeftButton, {}, kStart); }
    void Release() { QTest::mouseRelease(view.windowHandle(), Qt::LeftButton, {}, kStart); }
    void Step() {
        ++steps_;
        QTest::mouseMove(view.windowHandle(), kStart + QPoint(1 + steps_ % 50 * 4, steps_ % 50));
        view.viewport()->repaint();
    }

    static constexpr QPoint kStart{430, 320};
    TLumivexVect view;

private:
    int steps_ = 0;
};

// The dragged object is the lowest, so that all others have to be drawn over it.
void DragStep(benchmark::State& state) {
    const HeldPrimaryButton held;
    if (!IEIsPrimaryButtonDown()) return state.SkipWithError("the button is not held on the desktop");
    DragScene scene(state);
    if (!QTest::qWaitForWindowExposed(&scene.view)) return state.SkipWithError("no window");
    scene.Press();
    scene.Step();
    for (auto _ : state) scene.Step();
    if (scene.view.GetObjLeft(0) == 400) state.SkipWithError("the object did not move");
    scene.Release();
}

// The first step after the button went down, over objects drawn smoothly before it.
void FirstDragStep(benchmark::State& state) {
    HeldPrimaryButton held;
    DragScene scene(state);
    if (!QTest::qWaitForWindowExposed(&scene.view)) return state.SkipWithError("no window");
    held.Release();
    for (auto _ : state) {
        state.PauseTiming();
        held.Release();
        scene.Release();
        QTest::qWait(70);  // for the view to see that the drag has ended and to draw smoothly again
        scene.view.viewport()->repaint();
        held.Press();
        if (!IEIsPrimaryButtonDown()) return state.SkipWithError("the button is not held on the desktop");
        scene.Press();
        state.ResumeTiming();
        scene.Step();
    }
    if (scene.view.GetObjLeft(0) == 400) state.SkipWithError("the object did not move");
    held.Release();
    scene.Release();
}

void CrowdedScenes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({10, 500, 0})->Args({1, 2000, 1});
    benchmark->ArgNames({"layers", "objects", "texts"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(DragStep)->Args({1, 1, 0})->Apply(CrowdedScenes);
BENCHMARK(FirstDragStep)->Apply(CrowdedScenes)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}

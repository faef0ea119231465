// One step of dragging an object, from the mouse event to the painted window, must cost little more in a crowded
// document than in one with a single layer and object.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include "imageview/vector/lumivex_vect.h"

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

// The dragged object is the lowest, so that all others have to be drawn over it.
void DragStep(benchmark::State& state) {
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

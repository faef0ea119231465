// Repainting a view of 1100 x 660 must cost what the view's size does, however tall the canvas is.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "imageview/view/lumivex_view.h"

namespace {

using namespace qm;

void Repaint(benchmark::State& state) {
    TLumivexView view;
    view.GetIEBitmap()->Allocate(1920, static_cast<int>(state.range(0)), ie24RGB);
    view.GetIEBitmap()->Fill(clSkyBlue);
    view.AddLayer();
    view.GetIEBitmap()->Allocate(800, 600, ie24RGB);
    view.GetAlphaChannel()->Fill(200);
    view.SetCurrentLayer(0);
    view.resize(1100, 660);
    view.show();
    view.SetZoom(static_cast<double>(state.range(1)));
    view.SetViewXY(100, 100);
    view.Select(100, 100, 900, 500);

    QImage screen(view.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.Update();
        view.viewport()->render(&screen);
    }
}
BENCHMARK(Repaint)
    ->ArgsProduct({{1080, 20000}, {100, 250}})
    ->ArgNames({"height", "zoom"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}

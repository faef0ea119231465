// A whole repaint of a view of unchanged objects must cost about what one object does, and their texts must draw
// about as fast as Qt draws the same texts in the same fonts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <vector>

#include "document/objects/painting/object_layer.h"
#include "object_scenes.h"

namespace {

using namespace qm;

// The view is composed anew, layers and objects, and shown.
void Repaint(benchmark::State& state) {
    TLumivexVect view;
    view.GetIEBitmap()->Allocate(1920, 1080, ie24RGB);
    view.GetIEBitmap()->Fill(clSkyBlue);
    AddSceneObjects(view, static_cast<int>(state.range(0)), static_cast<SceneKinds>(state.range(1)));
    view.resize(1100, 660);
    view.show();
    QImage screen(view.viewport()->size(), QImage::Format_RGB32);
    view.viewport()->render(&screen);
    for (auto _ : state) {
        view.Update();
        view.viewport()->render(&screen);
    }
}
BENCHMARK(Repaint)
    ->Args({1, 0})
    ->ArgsProduct({{10, 100, 500, 2000}, {0, 1}})
    ->ArgNames({"objects", "texts"})
    ->Unit(benchmark::kMillisecond);

// The objects' own drawing at 100 %, text objects without box or pen, against Qt's `drawText` of their texts.
void DrawTexts(benchmark::State& state) {
    TLumivexVect view;
    AddSceneObjects(view, static_cast<int>(state.range(0)), SceneKinds::Texts);
    ObjectStore& objects = view.Objects();
    for (const int hobj : objects.DrawOrder()) objects[hobj].PenStyle = psClear;
    TBitmap picture(1100, 660);
    ObjectLayer layer;
    const ObjectPaintOptions options;
    layer.DrawObjectsToBitmap(objects, iehAll, picture, options);
    for (auto _ : state) layer.DrawObjectsToBitmap(objects, iehAll, picture, options);
}

void QtDrawTexts(benchmark::State& state) {
    TLumivexVect view;
    AddSceneObjects(view, static_cast<int>(state.range(0)), SceneKinds::Texts);
    struct Line {
        QFont Font;
        QColor Ink;
        QPoint Start;
        QString Text;
    };
    std::vector<Line> lines;
    for (const int hobj : view.Objects().DrawOrder()) {
        const TIEVObjRecord& object = view.Objects()[hobj];
        const QFont font = object.Font().ToQFont();
        lines.push_back({font, ToQColor(object.PenColor), QPoint(object.x1, object.y1 + QFontMetrics(font).ascent()),
                         object.Text.Text()});
    }
    QImage picture(1100, 660, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const auto draw = [&] {
        QPainter painter(&picture);
        for (const Line& line : lines) {
            painter.setFont(line.Font);
            painter.setPen(line.Ink);
            painter.drawText(line.Start, line.Text);
        }
    };
    draw();
    for (auto _ : state) draw();
}
BENCHMARK(DrawTexts)->Arg(500)->ArgName("objects")->Unit(benchmark::kMillisecond);
BENCHMARK(QtDrawTexts)->Arg(500)->ArgName("objects")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}

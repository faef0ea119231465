// Shows an image view at 250 %, scrolled, with one layer over its canvas, for a test to drive with the real mouse.
// Keys choose the mode: s select, p polygon, m move and resize, r rotate; u undoes. After each key and each released
// button one line of JSON tells the state.
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <iostream>

#include "../../support/layered_pictures.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imageview/view/lumivex_view.h"

namespace {

using namespace qm;

void Report(TLumivexView& view) {
    const TIELayer& layer = view.GetLayer(1);
    const QJsonArray selection{view.GetSelX1(), view.GetSelY1(), view.GetSelX2(), view.GetSelY2()};
    const QJsonObject state{{"layer", QJsonArray{layer.PosX, layer.PosY, layer.GetWidth(), layer.GetHeight()}},
                            {"angle", layer.Rotate},
                            {"selection", view.HasSelection() ? selection : QJsonArray()},
                            {"undo", view.GetProc().UndoCount()}};
    std::cout << QJsonDocument(state).toJson(QJsonDocument::Compact).toStdString() << std::endl;
}

void Obey(TLumivexView& view, int key) {
    switch (key) {
        case Qt::Key_S: view.SetMouseInteract({miSelect}); break;
        case Qt::Key_P: view.SetMouseInteract({miSelectPolygon}); break;
        case Qt::Key_M: view.SetMouseInteract({miMoveLayers, miResizeLayers}); break;
        case Qt::Key_R: view.SetMouseInteract({miRotateLayers}); break;
        case Qt::Key_U:
            view.GetProc().Undo();
            view.GetProc().ClearLastUndo();
            break;
        default: return;
    }
    Report(view);
}

}  // namespace

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    TLumivexView view;
    DrawChart(view.GetDocument().GetImage(), {600, 500}, 0);
    DrawChart(AddChartLayer(view.GetDocument(), {160, 120, 80, 60}).GetBitmap(), {80, 60}, 255);
    view.SetCurrentLayer(0);
    view.LayersAutoUndo = true;
    view.GetProc().UndoLimit = 20;
    view.OnKeyDown = [&](QKeyEvent& event) { Obey(view, event.key()); };
    view.OnMouseUp = [&](const PointerEvent&) { view.RunOnUiThread([&] { Report(view); }); };

    view.SetBorderStyle(bsNone);
    view.setFixedSize(QSize(640, 480) / view.devicePixelRatioF());
    view.setWindowTitle("Image view");
    view.show();
    view.SetZoom(250);
    view.SetViewXY(250, 200);
    return QApplication::exec();
}

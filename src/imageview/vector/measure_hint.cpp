#include "imageview/vector/measure_hint.h"

#include <algorithm>

#include "imagecore/bitmap/hint_boxes.h"
#include "imageview/vector/lumivex_vect.h"

namespace qm {

void MeasureHint::Show(double value, TIEVValType type) {
    if (value != 0) lastValue_ = value;
    QString text = view_.GetMeasureScale().Format(lastValue_, view_.GetMUnit());
    if (type == ievtArea) text += u'²';
    Fire(view_.OnMeasureHint, text, lastValue_);
    Fire(view_.OnPresentMeasure, text, lastValue_, type);
    text_ = text;
    view_.viewport()->update();
}

void MeasureHint::Paint(TCanvas& canvas) const {
    if (!Visible) return;
    int x = std::max(Position.x(), 0);
    int y = std::max(Position.y(), 0);
    TBitmap covered;  // of no use here, since each paint starts from the back buffer
    IEDrawTextBox(canvas, x, y, text_, {.Style = {fsBold}, .Color = clBlack}, {.Color = MakeColor(255, 255, 96)},
                  covered, view_.GetViewClientWidth(), view_.GetViewClientHeight(), clGray, clWhite);
}

}  // namespace qm

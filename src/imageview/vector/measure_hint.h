// The small box beside the pointer that shows what the mouse is measuring.
#pragma once

#include <QPoint>
#include <QString>

#include "document/objects/measures.h"

namespace qm {

class TCanvas;
class TLumivexVect;

class MeasureHint {
public:
    explicit MeasureHint(TLumivexVect& view) : view_(view) {}

    bool Visible = false;
    QPoint Position;  // in client pixels

    // A value of 0 leaves the last one standing. The view's events may change the text.
    void Show(double value, TIEVValType type);
    void Paint(TCanvas& canvas) const;

private:
    TLumivexVect& view_;
    double lastValue_ = 0;
    QString text_;
};

}  // namespace qm

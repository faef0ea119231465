#include "dialogs/controls/number_edit.h"

#include <algorithm>
#include <cmath>

#include "imagecore/encoding/text_conversions.h"

namespace qm {

NumberEdit::NumberEdit(double step, double maximum) : step_(step), maximum_(maximum) {}

double NumberEdit::GetValue(double fallback) const {
    const double value = IEStrToFloatDef(text(), fallback);
    return std::isfinite(value) ? value : fallback;
}

void NumberEdit::SetValue(double value) {
    GetEdit().setText(IEFloatToStrF(value, ffGeneral, 4, 0));
}

void NumberEdit::stepBy(int steps) {
    SetValue(std::clamp(GetValue(0) + steps * step_, 0.0, maximum_));
}

QSize NumberEdit::sizeHint() const {
    return QAbstractSpinBox::sizeHint() + QSize(fontMetrics().horizontalAdvance("0.0000"), 0);
}

}  // namespace qm

#include "app/editor/window/color_swatch.h"

#include <QPainter>

namespace qm {

ColorSwatch::ColorSwatch(TColor color, const QString& hint, QWidget* parent) : QAbstractButton(parent), color_(color) {
    setToolTip(hint);
    setAccessibleName(hint);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ColorSwatch::SetColor(TColor color) {
    color_ = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(hasFocus() ? QPalette::Highlight : QPalette::Shadow));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
    painter.fillRect(rect().adjusted(2, 2, -2, -2), ToQColor(color_));
}

}  // namespace qm

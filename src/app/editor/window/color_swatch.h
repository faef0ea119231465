// A framed patch of one colour, which can be clicked.
#pragma once

#include <QAbstractButton>

#include "platform/graphics/color.h"

namespace qm {

class ColorSwatch : public QAbstractButton {
public:
    // The hint also names it for screen readers.
    ColorSwatch(TColor color, const QString& hint, QWidget* parent = nullptr);

    TColor GetColor() const { return color_; }
    void SetColor(TColor color);

    QSize sizeHint() const override { return {73, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor color_;
};

}  // namespace qm

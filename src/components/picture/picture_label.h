// Shows a form picture over whatever lies behind it.
#pragma once

#include <QWidget>

#include "components/picture/png_bitmap.h"

namespace qm {

// The picture fills the widget, whose size is the picture's unless it is given another. Store a picture at twice
// the widget's size, and it is sharp on a scaled screen too.
class PictureLabel : public QWidget {
public:
    explicit PictureLabel(const QString& path, QWidget* parent = nullptr);

    TPNGBitmap Picture;

    QSize sizeHint() const override { return {Picture.GetWidth(), Picture.GetHeight()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace qm

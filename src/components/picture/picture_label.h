// Shows a form picture over whatever lies behind it.
#pragma once

#include <QWidget>

#include "components/picture/png_bitmap.h"

namespace qm {

// The widget's size is the picture's unless it is given another; on a scaled screen the picture is drawn enlarged.
class PictureLabel : public QWidget {
public:
    explicit PictureLabel(const QString& path, QWidget* parent = nullptr);

    TPNGBitmap Picture;

    QSize sizeHint() const override { return {Picture.GetWidth(), Picture.GetHeight()}; }

    // What the widget shows, in device pixels: the parent's background with the picture blended over it.
    QImage Composed() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace qm

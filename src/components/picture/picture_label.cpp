#include "components/picture/picture_label.h"

#include <QPainter>

namespace qm {

PictureLabel::PictureLabel(const QString& path, QWidget* parent) : QWidget(parent) {
    Picture.LoadFromFile(path);
    Picture.OnChange = [this] {
        updateGeometry();
        update();
    };
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(PictureLabel::sizeHint());
}

void PictureLabel::paintEvent(QPaintEvent*) {
    const TDIB32 picture(Picture.GetImage());
    const QSize pixels = size() * devicePixelRatio();
    TDIB32 scaled;
    scaled.SetSize(pixels.width(), pixels.height());
    picture.StretchTo(scaled, scaled.GetBounds(), {.Bilinear = true}, picture.GetBounds());
    QPainter(this).drawImage(rect(), scaled.GetImage());
}

}  // namespace qm

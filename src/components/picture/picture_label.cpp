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

// The picture blends by its own arithmetic, which has to read the pixels below it. A widget's painter cannot give
// them back, so the picture is drawn over a copy of the background first.
QImage PictureLabel::Composed() const {
    const qreal ratio = devicePixelRatioF();
    QImage background(size() * ratio, QImage::Format_RGB32);
    background.setDevicePixelRatio(ratio);
    background.fill(palette().color(backgroundRole()));
    if (parentWidget()) {
        parentWidget()->render(&background, {}, QRegion(geometry()), QWidget::DrawWindowBackground);
    }
    background.setDevicePixelRatio(1);

    TBitmap composed(background);
    Picture.Draw(composed.GetCanvas(), composed.GetImage().rect());
    return composed.GetImage().copy();  // the view dies with `composed`
}

void PictureLabel::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(rect(), Composed());
}

}  // namespace qm

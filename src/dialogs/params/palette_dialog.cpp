#include "dialogs/params/palette_dialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "platform/graphics/canvas.h"

namespace qm {
namespace {

constexpr int kColumns = 32;
constexpr int kPitch = 16;
constexpr QSize kClientSize(514, 170);
constexpr QPoint kButtonPosition(4, 136);

}  // namespace

TLumivexPaletteDialog::TLumivexPaletteDialog(QWidget* owner)
    : QDialog(owner), ButtonCancel(new QPushButton("&Cancel", this)) {
    setWindowTitle("Palette");
    setFixedSize(kClientSize);
    setMouseTracking(true);
    ButtonCancel->move(kButtonPosition);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TLumivexPaletteDialog::Execute() {
    move(screen()->availableGeometry().center() - rect().center());
    return exec() == Accepted;
}

void TLumivexPaletteDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TCanvas canvas(painter);
    for (int index = 0; index < std::ssize(palette_); ++index) {
        canvas.Brush.Color = ToColor(palette_[index]);
        canvas.Pen.Color = index == SelectedIndex ? clBlack : clWhite;
        canvas.Rectangle(
            TRect::Sized(index % kColumns * kPitch + 1, index / kColumns * kPitch + 1, kPitch - 1, kPitch - 1));
    }
}

void TLumivexPaletteDialog::Highlight(QPoint position) {
    const int index = (position.y() - 1) / kPitch * kColumns + (position.x() - 1) / kPitch;
    if (index < 0 || index >= std::ssize(palette_) || index == SelectedIndex) return;
    SelectedIndex = index;
    update();
}

void TLumivexPaletteDialog::mouseMoveEvent(QMouseEvent* event) {
    Highlight(event->pos());
}

// The window may have opened under a pointer that has not moved since.
void TLumivexPaletteDialog::mousePressEvent(QMouseEvent* event) {
    Highlight(event->pos());
}

void TLumivexPaletteDialog::mouseReleaseEvent(QMouseEvent* event) {
    const bool isClick = event->button() == Qt::LeftButton && rect().contains(event->pos());
    if (!isClick || SelectedIndex < 0 || SelectedIndex >= std::ssize(palette_)) return;
    SelectedColor = ToColor(palette_[SelectedIndex]);
    accept();
}

}  // namespace qm

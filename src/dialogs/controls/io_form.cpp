#include "dialogs/controls/io_form.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <utility>

#include "imagecore/canvas/textures.h"
#include "imagecore/library/settings.h"
#include "imageio/lumivex_io.h"

namespace qm {
namespace {

QWidget* OwnerWindow() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}

}  // namespace

IOForm::IOForm(TLumivexIO& io) : QDialog(OwnerWindow()), SourceIO(io), Text{io.MsgLanguage} {
    // A font that nobody has chosen stands for the desktop's.
    if (io.PreviewFont != TFont{}) setFont(io.PreviewFont.ToQFont());
}

bool IOForm::ShowModal() {
    if (SourceIO.OnIOPreview) SourceIO.OnIOPreview(*this);
    return exec() == Accepted;
}

void IOForm::setVisible(bool visible) {
    if (visible && !std::exchange(wasShown_, true)) {
        if (!testAttribute(Qt::WA_Resized)) adjustSize();
        if (!testAttribute(Qt::WA_Moved)) move(screen()->availableGeometry().center() - rect().center());
        QTimer::singleShot(0, this, &IOForm::FormActivate);
    }
    QDialog::setVisible(visible);
}

void IOForm::paintEvent(QPaintEvent*) {
    if (IEDialogBackgroundStyle == iedbPlain) return;
    if (texture_.GetSize() != size()) {
        const auto make = IEDialogBackgroundStyle == iedbStriped ? IEMakeStripedTexture : IEMakeNoiseTexture;
        make(texture_, width(), height());
    }
    QPainter(this).drawImage(0, 0, texture_.GetImage());
}

}  // namespace qm

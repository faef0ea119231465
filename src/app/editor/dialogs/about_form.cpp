#include "app/editor/dialogs/about_form.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "app/product/product.h"
#include "components/buttons/tool_speed_button.h"
#include "components/panels/gradient_panel.h"
#include "components/picture/picture_label.h"

namespace qm {
namespace {

QWidget* MakePicture(const char* path) {
    return new PictureLabel(path);
}

QLabel* MakeLabel(const QString& text) {
    auto* label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setIndent(12);
    return label;
}

QLabel* MakeLink() {
    const QUrl address = AboutPageAddress();
    QLabel* link = MakeLabel(QString(R"(<a href="%1">%2</a>)").arg(address.toString(), address.host()));
    QObject::connect(link, &QLabel::linkActivated, link, OpenAboutPage);
    return link;
}

QWidget* MakeOkButton(QDialog& dialog) {
    auto* btnHide = new TToolSpeedButton;
    btnHide->SetCaption("&Ok");
    btnHide->SetAlignment(taCenter);
    btnHide->SetColor(clGradientInactiveCaption);
    btnHide->SetColorWhenDown(clInfoBk);
    btnHide->SetHotTrackColor(clWindow);
    btnHide->SetLightColor(clBackground);
    btnHide->SetShadowColor(clWindowText);
    btnHide->setFixedSize(75, dialog.fontMetrics().height() + 10);
    btnHide->OnClick = [&dialog] { dialog.accept(); };
    return btnHide;
}

}  // namespace

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About");
    auto* panel = new TZNRGradientPanel;
    panel->SetGradientStyle(gsDiagonalRightLeft);
    panel->SetShadowColor(clBlack);
    auto* bevel = new QFrame;
    bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    auto* grid = new QGridLayout(panel);
    grid->addWidget(MakePicture(":/app/about/logo.png"), 0, 0, 4, 1);
    grid->addWidget(MakePicture(":/app/about/title.png"), 0, 1);
    grid->addWidget(MakeLabel("Capture the screen, mark what matters\nand pass it on."), 1, 1);
    grid->addWidget(MakeLink(), 2, 1);
    grid->addWidget(MakeLabel("Version: 2.5.0.0"), 3, 1);
    grid->addWidget(bevel, 4, 0, 1, 2);
    grid->addWidget(MakeOkButton(*this), 5, 0, 1, 2, Qt::AlignCenter);

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins({});
    frame->setSizeConstraint(QLayout::SetFixedSize);
    frame->addWidget(panel);
}

// A speed button cannot be a dialog's default button.
void TAboutForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return accept();
    QDialog::keyPressEvent(event);
}

}  // namespace qm

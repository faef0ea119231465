#include "app/editor/dialogs/color_select_form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

#include "app/editor/dialogs/dialog_buttons.h"
#include "app/editor/window/help_topics.h"
#include "components/help/help_viewer.h"
#include "imagecore/encoding/text_conversions.h"

namespace qm {
namespace {

QString DecimalAndHex(std::uint8_t level) {
    return QString("%1 ($%2)").arg(level).arg(IEIntToHex(level, 2));
}

}  // namespace

TColorSelectForm::TColorSelectForm(TColor color, QWidget* parent)
    : QDialog(parent),
      SelectedColorPanel(new ColorSwatch(color, "The picked color", this)),
      ActiveColorPanel(new ColorSwatch(color, "Set as current color.", this)) {
    setWindowTitle("Select Color");
    SetHelpContext(this, kEditorHelp);
    HSVBox->setMinimumSize(321, 249);
    HSVBox->setCursor(Qt::CrossCursor);
    HSVBox->OnChange = [this] { HSVBoxChange(); };
    SelectedColorPanel->unsetCursor();
    SelectedColorPanel->setFocusPolicy(Qt::NoFocus);
    connect(ActiveColorPanel, &ColorSwatch::clicked, this, &TColorSelectForm::ActiveColorPanelClick);

    QDialogButtonBox* buttons = MakeDialogButtons(*this);
    buttons->setOrientation(Qt::Vertical);
    buttons->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(HSVBox, 0, 0, 2, 1);
    grid->addWidget(buttons, 0, 1);
    grid->addWidget(MakeReadOuts(), 1, 1);
    buttons->setFocus();
    ActiveColorPanelClick();
}

QWidget* TColorSelectForm::MakeReadOuts() {
    auto* group = new QGroupBox("Current Color");
    auto* form = new QFormLayout(group);
    form->setVerticalSpacing(3);
    for (const auto& [caption, edit] : {std::pair{"R:", L_R}, {"G:", L_G}, {"B:", L_B}, {"#", L_HTML}}) {
        edit->setReadOnly(true);
        edit->setFixedWidth(fontMetrics().horizontalAdvance(DecimalAndHex(0xDD)) + 16);
        form->addRow(QString("<b>%1</b>").arg(caption), edit);
    }
    form->addRow(SelectedColorPanel);
    form->addRow(ActiveColorPanel);
    return group;
}

void TColorSelectForm::HSVBoxChange() {
    const TRGB color = ToRGB(HSVBox->GetColor());
    L_R->setText(DecimalAndHex(color.R));
    L_G->setText(DecimalAndHex(color.G));
    L_B->setText(DecimalAndHex(color.B));
    L_HTML->setText(IEIntToHex(color.R << 16 | color.G << 8 | color.B, 6));
    SelectedColorPanel->SetColor(HSVBox->GetColor());
}

void TColorSelectForm::ActiveColorPanelClick() {
    HSVBox->AssignColor(ActiveColorPanel->GetColor());
    HSVBoxChange();
}

std::optional<TColor> SelectColor(QWidget& owner, TColor color) {
    TColorSelectForm dialog(color, &owner);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.HSVBox->GetColor();
}

}  // namespace qm

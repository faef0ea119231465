#include "app/editor/dialogs/new_screenshot_form.h"

#include <QFormLayout>
#include <QGroupBox>

#include "app/editor/dialogs/color_select_form.h"
#include "app/editor/dialogs/dialog_buttons.h"
#include "app/windows/message_boxes.h"
#include "app/windows/placement.h"
#include "imagecore/encoding/text_conversions.h"
#include "platform/system_info.h"

namespace qm {
namespace {

// Three bytes for each pixel: of the canvas, of an undo step, of a composed picture, and as much again to spare.
constexpr int kWorkingBytesPerPixel = 12;

QGroupBox* MakeGroup(const char* title, std::initializer_list<std::pair<const char*, QWidget*>> fields) {
    auto* group = new QGroupBox(title);
    auto* form = new QFormLayout(group);
    for (const auto& [label, field] : fields) form->addRow(label, field);
    return group;
}

}  // namespace

bool IsUsableCanvasSize(QSize size) {
    const std::int64_t pixels = std::int64_t{size.width()} * size.height();
    const std::int64_t memory = IEGetPhysicalMemory(/*available=*/false);
    return !size.isEmpty() && (memory == 0 || pixels <= memory / kWorkingBytesPerPixel);
}

TNewScreenshotForm::TNewScreenshotForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("New Screenshot");
    connect(pnlBackGroundColor, &ColorSwatch::clicked, this, [this] {
        if (const auto color = SelectColor(*this, pnlBackGroundColor->GetColor())) pnlBackGroundColor->SetColor(*color);
    });
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(MakeGroup("Size", {{"&Width", edWidth}, {"&Height", edHeight}}));
    column->addWidget(MakeGroup("Background", {{"&Color:", pnlBackGroundColor}}));
    column->addWidget(MakeDialogButtons(*this));
}

QSize TNewScreenshotForm::GetCanvasSize() const {
    return {IEStrToIntDef(edWidth->text(), 0), IEStrToIntDef(edHeight->text(), 0)};
}

void TNewScreenshotForm::SetCanvasSize(QSize size) {
    edWidth->setText(QString::number(size.width()));
    edHeight->setText(QString::number(size.height()));
}

bool TNewScreenshotForm::Execute() {
    edWidth->setFocus();
    edWidth->selectAll();
    if (parentWidget()) CenterOverForm(*parentWidget(), *this);
    return exec() == Accepted;
}

void TNewScreenshotForm::accept() {
    if (!IsUsableCanvasSize(GetCanvasSize())) return ShowMessage(this, kIncorrectValues);
    QDialog::accept();
}

}  // namespace qm

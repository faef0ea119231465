#include "dialogs/print/print_preview_window.h"

#include <QBoxLayout>
#include <QMenu>
#include <QToolButton>

#include "imageview/view/lumivex_view.h"

namespace qm {
namespace {

constexpr int kLeastPreviewedSide = 100;
constexpr int kGap = 10;  // between the tool bar's sections

QToolButton* NewToolButton(const QString& name, const QIcon& glyph, const QString& hint) {
    auto* button = Named(name, new QToolButton);
    button->setAutoRaise(true);
    button->setIcon(glyph);
    button->setIconSize({24, 24});
    button->setToolTip(hint);
    return button;
}

}  // namespace

TfiePrnForm1::TfiePrnForm1(TLumivexIO& io, const PrintDialogRequest& request) : PrintForm(io, request) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetNoConstraint);
    column->setMenuBar(MainMenu());
    column->addWidget(ToolBar());
    column->addWidget(page_, 1);
    page_->SetBorderStyle(bsNone);
    page_->SetMouseInteract({miZoom, miScroll});
    page_->SetCursor(crArrow);

    // Window managers do not maximise what calls itself a dialog.
    setWindowFlags(Qt::Window);
    move(0, 0);
    resize(960, 720);
    setWindowState(Qt::WindowMaximized);
}

QMenuBar* TfiePrnForm1::MainMenu() {
    auto* bar = Named("MainMenu1", new QMenuBar);
    QMenu* file = bar->addMenu("&File");
    Named("Print1", file->addAction(Text(msg::Print), this, &TfiePrnForm1::PrintAndStay));
    Named("PrintSetup1", file->addAction(Text(msg::PrintSetup) + "...", this, &TfiePrnForm1::SetUpPrinter));
    file->addSeparator();
    Named("Exit1", file->addAction(Text(msg::Close), this, &QDialog::accept));
    return bar;
}

QWidget* TfiePrnForm1::ToolBar() {
    auto* bar = Named("Panel1", new QWidget);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    const auto add = [&](QWidget* control, msg::Number hint) {
        control->setToolTip(Text(hint));
        row->addWidget(control);
    };

    add(topMargin_, msg::TopMargin);
    add(leftMargin_, msg::LeftMargin);
    add(rightMargin_, msg::RightMargin);
    add(bottomMargin_, msg::BottomMargin);
    row->addSpacing(kGap);
    sizeMode_->addItems({"Normal", "Fit to page", "Stretch to page", "Specified size"});
    add(sizeMode_, msg::LocationAndSize);
    add(specifiedWidth_, msg::Width);
    add(specifiedHeight_, msg::Height);
    TfiePrnForm1::ShowSpecifiedSize(false);
    row->addSpacing(kGap);
    for (QAbstractButton* button : placements_.buttons()) {
        static_cast<QToolButton*>(button)->setAutoRaise(true);
        row->addWidget(button);
    }
    row->addSpacing(kGap);
    add(gamma_, msg::GammaCorrection);
    row->addSpacing(kGap);

    auto* setup = NewToolButton("SpeedButton10", PrintGlyph("setup"), Text(msg::PrintSetup));
    auto* print = NewToolButton("SpeedButton11", PrintGlyph("print"), Text(msg::Print));
    auto* close = NewToolButton("SpeedButton12", {}, Text(msg::Close));
    close->setText(Text(msg::Close));
    connect(setup, &QToolButton::clicked, this, &TfiePrnForm1::SetUpPrinter);
    connect(print, &QToolButton::clicked, this, &TfiePrnForm1::PrintAndStay);
    connect(close, &QToolButton::clicked, this, &TfiePrnForm1::StoreAndClose);
    for (QWidget* button : {setup, print, close}) row->addWidget(button);
    row->addStretch();
    return bar;
}

void TfiePrnForm1::ShowSpecifiedSize(bool shown) {
    specifiedWidth_->setVisible(shown);
    specifiedHeight_->setVisible(shown);
}

void TfiePrnForm1::PrintPreview() {
    if (width() >= kLeastPreviewedSide && height() >= kLeastPreviewedSide) PrintForm::PrintPreview();
}

void TfiePrnForm1::PrintAndStay() {
    if (ChooseDestination()) Print();
}

void TfiePrnForm1::StoreAndClose() {
    StoreLayout();
    accept();
}

void TfiePrnForm1::resizeEvent(QResizeEvent* event) {
    PrintForm::resizeEvent(event);
    PrintPreview();
}

}  // namespace qm

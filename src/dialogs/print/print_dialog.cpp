#include "dialogs/print/print_dialog.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QPushButton>

#include "imageview/view/lumivex_view.h"

namespace qm {
namespace {

constexpr QSize kPreviewSize(300, 300);

QLayout* Captioned(const QString& caption, QWidget* edit) {
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    column->addWidget(new QLabel(caption));
    column->addWidget(edit);
    return column;
}

}  // namespace

TfiePrnForm2::TfiePrnForm2(TLumivexIO& io, const PrintDialogRequest& request) : PrintForm(io, request) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(MarginsGroup(), 0, 0);
    grid->addWidget(PositionGroup(), 0, 1);
    grid->addWidget(SizeGroup(), 1, 0);
    auto* besideSize = new QVBoxLayout;
    grid->addLayout(besideSize, 1, 1);
    besideSize->addWidget(GammaGroup());
    if (io.DialogsMeasureUnit == ieduSelectableDefInches || io.DialogsMeasureUnit == ieduSelectableDefCm) {
        besideSize->addWidget(UnitsGroup());
    }
    grid->addWidget(PreviewGroup(), 0, 2, 2, 1);
    grid->addLayout(Buttons(), 2, 0, 1, 3);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    UpdateUnitCaptions();
}

QWidget* TfiePrnForm2::MarginsGroup() {
    auto* cross = new QGridLayout(margins_);
    cross->addLayout(Captioned(Text(msg::Top), topMargin_), 0, 0, 1, 2, Qt::AlignCenter);
    cross->addLayout(Captioned(Text(msg::Left), leftMargin_), 1, 0, Qt::AlignLeft | Qt::AlignVCenter);
    cross->addLayout(Captioned(Text(msg::Right), rightMargin_), 1, 1, Qt::AlignRight | Qt::AlignVCenter);
    cross->addLayout(Captioned(Text(msg::Bottom), bottomMargin_), 2, 0, 1, 2, Qt::AlignCenter);
    return margins_;
}

QWidget* TfiePrnForm2::PositionGroup() {
    auto* group = Named("GroupBox2", new QGroupBox(Text.Padded(msg::Position)));
    auto* grid = new QGridLayout(group);
    grid->setAlignment(Qt::AlignCenter);
    for (QAbstractButton* button : placements_.buttons()) {
        const int place = placements_.id(button);
        grid->addWidget(button, place / 3, place % 3);
    }
    return group;
}

QWidget* TfiePrnForm2::SizeGroup() {
    auto* group = Named("GroupBox3", new QGroupBox(Text.Padded(msg::Size)));
    auto* column = new QVBoxLayout(group);
    sizeMode_->addItems({Text(msg::Normal), Text(msg::FitToPage), Text(msg::StretchToPage), Text(msg::SpecifiedSize)});
    column->addWidget(sizeMode_);
    column->addWidget(specifiedSize_);
    column->addStretch();

    auto* grid = new QGridLayout(specifiedSize_);
    grid->setContentsMargins({});
    grid->addWidget(new QLabel(Text(msg::Width)), 0, 0);
    grid->addWidget(specifiedWidth_, 0, 1);
    grid->addWidget(widthUnit_, 0, 2);
    grid->addWidget(new QLabel(Text(msg::Height)), 1, 0);
    grid->addWidget(specifiedHeight_, 1, 1);
    grid->addWidget(heightUnit_, 1, 2);

    // The dialog keeps its size whichever mode is chosen.
    QSizePolicy policy = specifiedSize_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    specifiedSize_->setSizePolicy(policy);
    specifiedSize_->hide();
    return group;
}

QWidget* TfiePrnForm2::GammaGroup() {
    auto* group = Named("GroupBox4", new QGroupBox(Text.Padded(msg::GammaCorrection)));
    (new QFormLayout(group))->addRow(Text(msg::Value), gamma_);
    return group;
}

QWidget* TfiePrnForm2::UnitsGroup() {
    auto* units = Named("ComboBox2", new QComboBox);
    units->addItems({Text(msg::Inches), "cm"});
    units->setCurrentIndex(UsesCentimetres() ? 1 : 0);
    connect(units, &QComboBox::currentIndexChanged, this, [this](int index) {
        SetMeasureUnit(index == 0 ? ieduSelectableDefInches : ieduSelectableDefCm);
        UpdateUnitCaptions();
    });
    auto* group = Named("GroupBox6", new QGroupBox(Text(msg::MeasureUnits)));
    (new QFormLayout(group))->addRow(Text(msg::Units), units);
    return group;
}

QWidget* TfiePrnForm2::PreviewGroup() {
    auto* group = Named("GroupBox5", new QGroupBox(Text.Padded(msg::Preview)));
    (new QVBoxLayout(group))->addWidget(page_);
    page_->SetBorderStyle(bsNone);
    page_->SetMouseInteract({});
    page_->setMinimumSize(kPreviewSize);
    return group;
}

QLayout* TfiePrnForm2::Buttons() {
    auto* setup = Named("Button4", new QPushButton(Text(msg::PrintSetup) + "...", this));
    auto* ok = Named("Button1", new QPushButton(Text(msg::Ok), this));
    auto* cancel = Named("Button2", new QPushButton(Text(msg::Cancel), this));
    ok->setDefault(true);
    connect(setup, &QPushButton::clicked, this, &TfiePrnForm2::SetUpPrinter);
    connect(ok, &QPushButton::clicked, this, &TfiePrnForm2::PrintAndClose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(setup);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void TfiePrnForm2::ShowSpecifiedSize(bool shown) {
    specifiedSize_->setVisible(shown);
}

void TfiePrnForm2::UpdateUnitCaptions() {
    const QString unit = UsesCentimetres() ? "cm" : Text(msg::Inches);
    margins_->setTitle(QString(" %1 (%2) ").arg(Text(msg::Margins), unit));
    widthUnit_->setText(unit);
    heightUnit_->setText(unit);
}

void TfiePrnForm2::PrintAndClose() {
    if (!ChooseDestination()) return;
    StoreLayout();
    if (Print()) accept();
}

}  // namespace qm

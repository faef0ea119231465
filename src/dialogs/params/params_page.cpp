#include "dialogs/params/params_page.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QSlider>
#include <QToolButton>
#include <algorithm>

#include "dialogs/controls/io_form.h"
#include "dialogs/controls/number_edit.h"
#include "imagecore/encoding/text_conversions.h"

namespace qm {
namespace {

constexpr QSize kSwatchSize(40, 14);

QString SizeText(std::int64_t bytes) {
    return IEIntToStr(bytes) + " bytes";
}

QLineEdit* NewShortEdit(const QString& name) {
    auto* edit = Named(name, new QLineEdit);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("00000000"));
    return edit;
}

void ShowSwatch(QToolButton& button, TRGB color) {
    QPixmap swatch(kSwatchSize);
    swatch.fill(ToQColor(ToColor(color)));
    button.setIcon(swatch);
}

}  // namespace

ParamsPage::ParamsPage(const ParamsPageContext& context, TIEFileFormatId format)
    : Format(format),
      Text(context.Text),
      host_(context.Host),
      columns_(new QHBoxLayout),
      form_(new QFormLayout),
      uncompressedSize_(Named("UncompressedSize", new QLabel("---"))),
      compressedSize_(Named("CompressedSize", new QLabel("---"))) {
    auto* sizes = new QHBoxLayout;
    sizes->addWidget(new QLabel(Text.WithColon(msg::OriginalSize)));
    sizes->addWidget(uncompressedSize_, 1);
    sizes->addWidget(new QLabel(Text.WithColon(msg::CompressedSize)));
    sizes->addWidget(compressedSize_, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(columns_);
    page->addStretch();
    page->addLayout(sizes);
    columns_->addLayout(form_, 1);
    form_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
}

void ParamsPage::LoadWorkingCopy(const TIOParamsVals& params) {
    working_ = params;
    ShowCompressedSize(std::nullopt);
    controlsLive_ = false;
    ShowWorkingCopy();
    controlsLive_ = true;
}

void ParamsPage::ShowWorkingCopy() {
    for (const auto& step : showSteps_) step();
}

void ParamsPage::WriteTo(TIOParamsVals& params) const {
    static_cast<ParamValues&>(params) = working_;
    params.FileType = Format;
}

void ParamsPage::ShowUncompressedSize(std::int64_t bytes) {
    uncompressedSize_->setText(SizeText(bytes));
}

void ParamsPage::ShowCompressedSize(std::optional<std::int64_t> bytes) {
    compressedSize_->setText(bytes ? SizeText(*bytes) : "---");
}

void ParamsPage::SetLayout(SampleLayout layout) {
    working_.SamplesPerPixel = layout.SamplesPerPixel;
    working_.BitsPerSample = layout.BitsPerSample;
}

void ParamsPage::BeginGroup(const QString& name, msg::Number title) {
    auto* group = Named(name, new QGroupBox(Text.Padded(title)));
    columns_->addWidget(group, 1);
    form_ = new QFormLayout(group);
    form_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
}

QWidget* ParamsPage::AddRow(const QString& label, QWidget* control) {
    if (label.isEmpty()) {
        form_->addRow(control);
    } else {
        form_->addRow(label, control);
    }
    return form_->labelForField(control);
}

void ParamsPage::AddRow(const QString& label, std::initializer_list<QWidget*> controls) {
    auto* row = new QHBoxLayout;
    for (QWidget* control : controls) row->addWidget(control);
    form_->addRow(label, row);
}

template <typename Value>
void ParamsPage::Edit(Value& field, const Value& value, EditEffect effect) {
    if (!controlsLive_ || field == value) return;
    field = value;
    Edited(effect);
}

QComboBox* ParamsPage::NewChoice(const QString& name, const QStringList& items, std::function<void(int)> chosen) {
    auto* list = Named(name, new QComboBox);
    list->addItems(items);
    // Not currentIndexChanged: lists that are coupled set one another's items.
    connect(list, &QComboBox::activated, this, std::move(chosen));
    return list;
}

QCheckBox* ParamsPage::NewCheckBox(const QString& name, const QString& caption, bool& field, EditEffect effect) {
    auto* box = Named(name, new QCheckBox(caption));
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    AddShowStep([box, &field] { box->setChecked(field); });
    connect(box, &QCheckBox::toggled, this, [this, &field, effect](bool checked) { Edit(field, checked, effect); });
    return box;
}

QLineEdit* ParamsPage::NewTextEdit(const QString& name, QString& field) {
    auto* edit = Named(name, new QLineEdit);
    AddShowStep([edit, &field] { edit->setText(field); });
    connect(edit, &QLineEdit::textChanged, this,
            [this, &field](const QString& text) { Edit(field, text, EditEffect::Description); });
    return edit;
}

void ParamsPage::BindNumber(QLineEdit& edit, int& field, EditEffect effect) {
    AddShowStep([&edit, &field] { edit.setText(IEIntToStr(field)); });
    connect(&edit, &QLineEdit::textChanged, this,
            [this, &field, effect](const QString& text) { Edit(field, IEStrToIntDef(text, 0), effect); });
}

QLineEdit* ParamsPage::NewNumberEdit(const QString& name, int& field) {
    QLineEdit* edit = NewShortEdit(name);
    BindNumber(*edit, field, EditEffect::Description);
    return edit;
}

QWidget* ParamsPage::NewSpinEdit(const QString& name, int maximum, int& field, EditEffect effect) {
    auto* edit = Named(name, new NumberEdit(1, maximum));
    BindNumber(edit->GetEdit(), field, effect);
    return edit;
}

QWidget* ParamsPage::NewColorPanel(const QString& name, TRGB& field, ColorSource source) {
    auto* panel = Named(name, new QToolButton);
    panel->setIconSize(kSwatchSize);
    AddShowStep([panel, &field] { ShowSwatch(*panel, field); });
    connect(panel, &QToolButton::clicked, this, [this, panel, &field, source] {
        if (const auto color = host_.PickColor(source, ToColor(field))) field = ToRGB(*color);
        ShowSwatch(*panel, field);
        Edited(EditEffect::Description);
    });
    return panel;
}

void ParamsPage::AddScale(const QString& label, const Scale& scale) {
    QLineEdit* edit = NewShortEdit(scale.EditName);
    auto* bar = Named(scale.BarName, new QSlider(Qt::Horizontal));
    bar->setRange(0, scale.Maximum);
    bar->setTickInterval(scale.TickInterval);
    bar->setPageStep(scale.TickInterval);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setMinimumWidth(2 * edit->maximumWidth());
    AddRow(label, {edit, bar});

    const auto showDigits = [edit, bar] { edit->setText(IEIntToStr(bar->value())); };
    AddShowStep([=] {
        bar->setValue(scale.Get());
        showDigits();
    });
    // The edit is put right only when it is left, so that a text can pass through being no number.
    connect(edit, &QLineEdit::editingFinished, this, showDigits);
    connect(edit, &QLineEdit::textEdited, this,
            [bar, scale](const QString& text) { bar->setValue(IEStrToIntDef(text, scale.Fallback)); });
    connect(bar, &QSlider::valueChanged, this, [=, this](int position) {
        if (!controlsLive_) return;
        if (std::clamp(IEStrToIntDef(edit->text(), scale.Fallback), 0, scale.Maximum) != position) showDigits();
        scale.Set(position);
        Edited(EditEffect::Picture);
    });
}

}  // namespace qm

#include "app/editor/tools/property_controls.h"

#include <QLineEdit>
#include <algorithm>

#include "app/editor/dialogs/color_select_form.h"
#include "app/editor/dialogs/integer_text.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr int kFallbackFontSize = 8;
constexpr int kLargestFontSize = 10'000;

// Of EditorToolBars::AlignButtons.
constexpr std::array kAlignments{iejLeft, iejCenter, iejRight};

int PressedAlignButton(const EditorToolBars& bars) {
    const auto buttons = bars.AlignButtons();
    const auto pressed = std::ranges::find_if(buttons, &QAction::isChecked);
    return pressed == buttons.end() ? -1 : static_cast<int>(pressed - buttons.begin());
}

void PressAlignButton(const EditorToolBars& bars, std::ptrdiff_t index) {
    if (index >= 0 && index < std::ssize(kAlignments)) bars.AlignButtons()[index]->setChecked(true);
}

}  // namespace

PropertyControls::PropertyControls(Editor& editor)
    : editor_(editor), view_(editor.LumivexVect), bars_(editor.Bars), tools_(editor.Tools) {
    bars_.sbTransparency->OnChange = [this](int) { ApplyObjectProperties(); };
    tools_.PenWidthForm->OnChange = [this] { ApplyObjectProperties(); };
    connect(bars_.cbShadow, &QCheckBox::clicked, this, &PropertyControls::ApplyObjectProperties);
    ConnectColors();
    ConnectFontControls();
}

void PropertyControls::ConnectColors() {
    for (ColorSwatch* swatch : {tools_.pnlForeColor, tools_.pnlBackColor}) {
        connect(swatch, &ColorSwatch::clicked, this, [this, swatch] { ChooseColor(*swatch); });
    }
    tools_.imgSwapColors->OnClick = [this] {
        SetColors(tools_.pnlBackColor->GetColor(), tools_.pnlForeColor->GetColor());
    };
    tools_.imgResetColors->OnClick = [this] {
        const bool whiteOnBlack =
            tools_.pnlForeColor->GetColor() == clWhite && tools_.pnlBackColor->GetColor() == clBlack;
        whiteOnBlack ? SetColors(clBlack, clWhite) : SetColors(clWhite, clBlack);
    };
}

void PropertyControls::ConnectFontControls() {
    bars_.FontComboBox->OnChange = [this] {
        bars_.FontSizeComboBox->SetFontName(bars_.FontComboBox->GetFontName());
        ApplyFontToObjects();
    };
    bars_.FontSizeComboBox->OnChange = [this] { FontSizeComboBoxChange(); };
    for (QAction* button : bars_.tbarFont->actions()) {
        connect(button, &QAction::triggered, this, &PropertyControls::ApplyFontToObjects);
    }
    connect(bars_.FontSizeComboBox->lineEdit(), &QLineEdit::returnPressed, this, [this] { view_.setFocus(); });
}

void PropertyControls::ChooseColor(ColorSwatch& swatch) {
    if (const auto color = SelectColor(editor_.Window, swatch.GetColor())) {
        swatch.SetColor(*color);
        ApplyObjectProperties();
    }
}

void PropertyControls::SetColors(TColor foreground, TColor background) {
    tools_.pnlForeColor->SetColor(foreground);
    tools_.pnlBackColor->SetColor(background);
    ApplyObjectProperties();
}

// The "0" is selected, so that the next digit takes its place.
void PropertyControls::FontSizeComboBoxChange() {
    if (!ParseInteger(bars_.FontSizeComboBox->currentText())) {
        bars_.FontSizeComboBox->setEditText("0");
        bars_.FontSizeComboBox->lineEdit()->selectAll();
    }
    ApplyFontToObjects();
}

std::vector<int> PropertyControls::TemplateAndSelection() const {
    std::vector<int> handles = editor_.SelectedObjects();
    handles.insert(handles.begin(), iehTemplate);
    return handles;
}

void PropertyControls::ApplyObjectProperties() {
    const int opacity = bars_.sbTransparency->GetPosition();
    for (const int hobj : TemplateAndSelection()) {
        view_.GetObjSoftShadow(hobj).Enabled = bars_.cbShadow->isChecked();
        view_.SetObjTransparency(hobj, opacity);
        view_.SetObjPenColor(hobj, tools_.pnlForeColor->GetColor());
        view_.SetObjMemoBorderColor(hobj, tools_.pnlForeColor->GetColor());
        view_.SetObjBrushColor(hobj, tools_.pnlBackColor->GetColor());
        view_.SetObjPenWidth(hobj, tools_.PenWidthForm->GetPenWidth());
    }
    if (editor_.HasSelectedObjects()) editor_.MarkModified(Redraw::None);
    if (editor_.IsLayerCurrent() && std::exchange(view_.GetCurrentLayer().Transparency, opacity) != opacity) {
        editor_.MarkModified(Redraw::Document);
    }
}

void PropertyControls::ShowObjectProperties() {
    if (editor_.HasSelectedObjects()) {
        const TIEVObjRecord& last = view_.Objects()[editor_.SelectedObjects().back()];
        bars_.cbShadow->setChecked(last.SoftShadow.Enabled);
        bars_.sbTransparency->SetPosition(last.Transparency);
        tools_.pnlForeColor->SetColor(last.PenColor);
        tools_.pnlBackColor->SetColor(last.BrushColor);
        tools_.PenWidthForm->SetPenWidth(last.PenWidth);
    }
    if (editor_.IsLayerCurrent()) bars_.sbTransparency->SetPosition(view_.GetCurrentLayer().Transparency);
    bars_.sbTransparency->setEnabled(editor_.HasSelectedObjects() || editor_.IsLayerCurrent());
    bars_.cbShadow->setEnabled(editor_.HasSelectedObjects());
}

TFont PropertyControls::GetFont() const {
    TFont font{.Color = tools_.pnlForeColor->GetColor()};
    if (const QString name = bars_.FontComboBox->GetFontName(); !name.isEmpty()) font.Name = name;
    const int size = ParseInteger(bars_.FontSizeComboBox->currentText()).value_or(0);
    font.SetSize(size < 1 ? kFallbackFontSize : std::min(size, kLargestFontSize));
    font.Style.Set(fsBold, bars_.btnBold->isChecked());
    font.Style.Set(fsItalic, bars_.btnItalic->isChecked());
    font.Style.Set(fsUnderline, bars_.btnUnderline->isChecked());
    return font;
}

void PropertyControls::ApplyFontToObjects() {
    const TFont font = GetFont();
    const int alignment = PressedAlignButton(bars_);
    for (const int hobj : TemplateAndSelection()) {
        view_.SetObjFont(hobj, font);
        if (alignment >= 0) view_.SetObjTextAlign(hobj, kAlignments[alignment]);
    }
    if (editor_.HasSelectedObjects()) editor_.MarkModified(Redraw::None);
}

void PropertyControls::ShowObjectFont() {
    if (!editor_.HasSelectedObjects()) return;
    const TIEVObjRecord& first = view_.Objects()[view_.GetSelObject(0)];
    if (first.Kind != iokText && first.Kind != iokMemo) return;
    const TFont font = first.Font();
    ShowFont(font.Name, QString::number(std::abs(font.GetSize())), font.Style);
    PressAlignButton(bars_, std::ranges::find(kAlignments, first.TextAlign) - kAlignments.begin());
}

// A face that is not installed shows as the one that stands in for it.
void PropertyControls::ShowFont(const QString& name, const QString& size, TFontStyles styles) {
    const ScopedValue quiet(bars_.FontComboBox->OnChange, nullptr);
    const ScopedValue keepOrder(bars_.FontComboBox->MoveUsedToTop, false);
    const bool listed = bars_.FontComboBox->findText(name) >= 0;
    bars_.FontComboBox->SetFontName(listed ? name : QFontInfo(QFont(name)).family());
    bars_.FontSizeComboBox->setEditText(size);
    bars_.FontSizeComboBox->SetFontName(bars_.FontComboBox->GetFontName());
    bars_.btnBold->setChecked(styles.Has(fsBold));
    bars_.btnItalic->setChecked(styles.Has(fsItalic));
    bars_.btnUnderline->setChecked(styles.Has(fsUnderline));
}

void PropertyControls::Restore(const GuiSettings& settings) {
    TFontStyles styles;
    styles.Set(fsBold, settings.Bold);
    styles.Set(fsItalic, settings.Italic);
    styles.Set(fsUnderline, settings.Underline);
    ShowFont(settings.FontName, settings.FontSize, styles);
    PressAlignButton(bars_, settings.Align);
    tools_.pnlForeColor->SetColor(settings.Foreground);
    tools_.pnlBackColor->SetColor(settings.Background);
    bars_.sbTransparency->SetPosition(settings.Transparency);
    bars_.cbShadow->setChecked(settings.Shadow);
}

void PropertyControls::Store(GuiSettings& settings) const {
    settings.FontName = GetFont().Name;
    settings.FontSize = bars_.FontSizeComboBox->currentText();
    settings.Bold = bars_.btnBold->isChecked();
    settings.Italic = bars_.btnItalic->isChecked();
    settings.Underline = bars_.btnUnderline->isChecked();
    settings.Align = std::max(PressedAlignButton(bars_), 0);
    settings.Foreground = tools_.pnlForeColor->GetColor();
    settings.Background = tools_.pnlBackColor->GetColor();
    settings.Transparency = bars_.sbTransparency->GetPosition();
    settings.Shadow = bars_.cbShadow->isChecked();
}

}  // namespace qm

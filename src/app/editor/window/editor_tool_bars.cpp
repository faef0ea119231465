#include "app/editor/window/editor_tool_bars.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "app/editor/window/editor_menus.h"
#include "app/editor/window/help_topics.h"
#include "app/editor/window/icons.h"
#include "components/help/help_viewer.h"

namespace qm {
namespace {

QToolBar& AddBar(QMainWindow& window, const char* name, const char* title) {
    QToolBar* bar = window.addToolBar(title);
    bar->setObjectName(name);
    bar->setIconSize({24, 24});
    bar->setAllowedAreas(Qt::TopToolBarArea);
    bar->setFloatable(false);
    bar->toggleViewAction()->setVisible(false);
    return *bar;
}

// Controls need more room around them than a tool bar leaves between its buttons.
void AddControls(QToolBar& bar, std::initializer_list<QWidget*> controls) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 0, 6, 0);
    layout->setSpacing(6);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget* control : controls) layout->addWidget(control, 0, Qt::AlignVCenter);
    bar.addWidget(row);
}

QAction* AddCheckButton(QToolBar& bar, const char* icon, const char* hint) {
    QAction* button = bar.addAction(IconNamed(icon), hint);
    button->setCheckable(true);
    return button;
}

void SetHint(QWidget& control, const char* name, const char* hint) {
    control.setAccessibleName(name);
    control.setToolTip(hint);
}

}  // namespace

EditorToolBars::EditorToolBars(QMainWindow& window, EditorActions& a, QMenu& recentFiles) {
    QToolBar& file = AddBar(window, "tbarFile", "File");
    AddItems(file, {&a.New, &a.OpenProject, &a.SaveProject, nullptr, &a.SavePictureAs, &a.InsertPicture, nullptr,
                    &a.SendByEmail, &a.Upload});
    auto* open = qobject_cast<QToolButton*>(file.widgetForAction(&a.OpenProject));
    open->setMenu(&recentFiles);
    open->setPopupMode(QToolButton::MenuButtonPopup);

    AddItems(AddBar(window, "tbarEdit", "Canvas size"), {&a.FitCanvas, &a.CropToLayer});
    AddItems(AddBar(window, "tbLevel", "Level"), {&a.BringToTop, &a.SendToBack});
    BuildZoomBar(AddBar(window, "tbarZoom", "Zoom"));
    window.addToolBarBreak();
    BuildFontBar(AddBar(window, "tbarFont", "Font"));
    BuildEffectsBar(AddBar(window, "tbarEffects", "Opacity and shadow"));
}

void EditorToolBars::BuildZoomBar(QToolBar& bar) {
    ComboZoom = new QComboBox;
    ComboZoom->setEditable(true);
    ComboZoom->setInsertPolicy(QComboBox::NoInsert);
    ComboZoom->setCompleter(nullptr);
    ComboZoom->setMinimumContentsLength(6);
    ComboZoom->setMaxVisibleItems(20);
    SetHint(*ComboZoom, "Zoom", "Zoom, in percent");
    AddControls(bar, {new QLabel("Zoom "), ComboZoom});
}

void EditorToolBars::BuildFontBar(QToolBar& bar) {
    tbarFont = &bar;
    SetHelpContext(&bar, kFontHelp);
    FontComboBox = new TZNRFontComboBox;
    FontComboBox->ShowImagesFontType = false;
    FontComboBox->ItemHeight = 15;
    SetHint(*FontComboBox, "Font", "Font");
    FontSizeComboBox = new TZNRFontSizeComboBox;
    FontSizeComboBox->setEditText("12");
    SetHint(*FontSizeComboBox, "Font size", "Font size, in points");
    AddControls(bar, {FontComboBox, FontSizeComboBox});

    btnAlignLeft = AddCheckButton(bar, "align_left", "Align Left");
    btnAlignCenter = AddCheckButton(bar, "align_center", "Center");
    btnAlignRight = AddCheckButton(bar, "align_right", "Align Right");
    auto* alignments = new QActionGroup(&bar);
    for (QAction* button : AlignButtons()) alignments->addAction(button);
    bar.addSeparator();
    btnBold = AddCheckButton(bar, "bold", "Bold");
    btnItalic = AddCheckButton(bar, "italic", "Italic");
    btnUnderline = AddCheckButton(bar, "underline", "Underline");
}

void EditorToolBars::BuildEffectsBar(QToolBar& bar) {
    SetHelpContext(&bar, kOpacityHelp);
    sbTransparency = new TKrevScroller;
    sbTransparency->SetMax(255);
    sbTransparency->SetPosition(255);
    sbTransparency->LargeChange = 50;
    sbTransparency->SetThumbSize(sbTransparency->fontMetrics().horizontalAdvance("255") + 10);
    sbTransparency->setFixedSize(170, sbTransparency->fontMetrics().height() + 4);
    SetHint(*sbTransparency, "Opacity", "Opacity of the selected objects or the current layer");

    cbShadow = new QCheckBox("Shadow");
    cbShadow->setToolTip("Soft shadow under the selected objects");
    cbShadow->setFocusPolicy(Qt::TabFocus);  // a click would switch off the canvas's shortcuts
    AddControls(bar, {new QLabel("Opacity"), sbTransparency, cbShadow});
}

}  // namespace qm

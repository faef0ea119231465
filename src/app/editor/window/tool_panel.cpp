#include "app/editor/window/tool_panel.h"

#include <QFrame>
#include <QGridLayout>
#include <algorithm>

#include "app/editor/window/help_topics.h"
#include "app/editor/window/icons.h"
#include "components/help/help_viewer.h"

namespace qm {
namespace {

constexpr int kToolGroup = 1;
constexpr int kSwatchSide = 30;
constexpr int kSmallButtonSide = 18;

struct ToolDesign {
    Tool Id;
    const char* Icon;
    const char* Hint;
};

// By Tool.
constexpr std::array<ToolDesign, kToolCount> kTools{{
    {tbSelect, "select", "Move/Resize (Hold ALT to retain proportions)"},
    {tbZoom, "zoom_in", "Zoom (Right click to zoom out)"},
    {tbMoveCanvas, "hand", "Move Canvas"},
    {tbSelectRectangle, "select_rectangle", "Select Rectangle"},
    {tbLine, "line", "Line Tool"},
    {tbArrow, "arrow", "Arrow Object\r\nPress and hold down the left mouse button for extra items."},
    {tbBox, "box", "Rectangle"},
    {tbHighLight, "highlight", "Highlight"},
    {tbElipse, "ellipse", "Ellipse\r\nHold CTRL to draw a circle"},
    {tbPolyLine, "polyline", "Poly Line"},
    {tbText, "text", "Annotation"},
    {tbBalloon, "balloon_bottom_left",
     "Balloon Text Box\r\nPress and hold down the left mouse button for extra items."},
    {tbColorPicker, "color_picker", "Pick color from image"},
    {tbFill, "fill", "Fill selected area using foreground color"},
}};

// A row left out, or put in the wrong place, fails to compile here.
constexpr bool RowsAreComplete() {
    for (int index = 0; index < kToolCount; ++index) {
        const ToolDesign& row = kTools[index];
        if (row.Id != index || row.Icon == nullptr || row.Hint == nullptr) return false;
    }
    return true;
}
static_assert(RowsAreComplete(), "every tool needs its row in kTools, in the order of Tool");

// The tools in pairs, top first; a divider sets the next group apart.
struct PanelRow {
    bool Divider = false;
    Tool Left{};
    Tool Right{};
};
constexpr PanelRow kDivider{.Divider = true};
constexpr std::array kPanelRows{
    PanelRow{false, tbSelect, tbZoom},
    PanelRow{false, tbMoveCanvas, tbSelectRectangle},
    kDivider,
    PanelRow{false, tbLine, tbArrow},
    PanelRow{false, tbBox, tbHighLight},
    PanelRow{false, tbElipse, tbPolyLine},
    PanelRow{false, tbText, tbBalloon},
    kDivider,
    PanelRow{false, tbColorPicker, tbFill},
};

// A tool that has no place on the panel, or two, fails to compile here.
constexpr bool IsEveryToolPlacedOnce() {
    for (int tool = 0; tool < kToolCount; ++tool) {
        const auto places = std::ranges::count_if(
            kPanelRows, [&](const PanelRow& row) { return !row.Divider && (row.Left == tool || row.Right == tool); });
        if (places != 1) return false;
    }
    return true;
}
static_assert(IsEveryToolPlacedOnce(), "every tool needs one place in kPanelRows");

QWidget* MakeDivider() {
    auto* line = new QFrame;
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedSize(ToolPanel::kWidth - 10, 9);
    return line;
}

}  // namespace

ToolPanel::ToolPanel(QWidget* parent) : QWidget(parent) {
    setFixedWidth(kWidth);
    SetHelpContext(this, kToolPanelHelp);
    for (std::size_t index = 0; index < kTools.size(); ++index) {
        tools_[index] = MakeButton(kTools[index].Icon, kTools[index].Hint);
        tools_[index]->SetGroupIndex(kToolGroup);
    }
    tbRotateLeft = MakeButton("rotate_left", "Rotate Left");
    tbRotateRight = MakeButton("rotate_right", "Rotate Right");
    tbEffects = MakeButton("blur", "Effects\nPress and hold down the left mouse button for extra items.");
    tbPenWidth = MakeButton("pen_width", "Pen Width");
    tbPenWidth->SetGlyph(IconNamed("pen_width"), 14);
    tbPenWidth->SetLayout(blGlyphTop);

    ArrowForm = new TtbArrowForm(Button(tbArrow));
    BalloonForm = new TtbBalloonForm(Button(tbBalloon));
    EffectsForm = new TtbEffectsForm(*tbEffects);
    PenWidthForm = new TPenWidthForm(*tbPenWidth);
    LayOut();
}

TToolSpeedButtonTimedDrop* ToolPanel::MakeButton(const char* icon, const char* hint, int side) {
    auto* button = new TToolSpeedButtonTimedDrop(this);
    DressToolButton(*button, icon, hint, side);
    button->SetTimeOut(0);
    return button;
}

// The foreground overlaps the background, and the two small buttons fill the corners that this leaves.
QWidget* ToolPanel::MakeColorPanel() {
    constexpr int kSide = kSwatchSide + kSmallButtonSide + 2;
    auto* panel = new QWidget;
    panel->setFixedSize(kSide, kSide);
    const auto place = [&](QWidget* widget, int side, bool right, bool bottom) {
        widget->setParent(panel);
        widget->setFocusPolicy(Qt::NoFocus);
        widget->setGeometry(right ? kSide - side : 0, bottom ? kSide - side : 0, side, side);
    };
    pnlBackColor = new ColorSwatch(clGradientActiveCaption, "Background color");
    pnlForeColor = new ColorSwatch(clBlack, "Foreground color");
    imgSwapColors = MakeButton("swap_colors", "Swap colors", kSmallButtonSide);
    imgResetColors = MakeButton("reset_colors", "Reset colors", kSmallButtonSide);
    place(pnlBackColor, kSwatchSide, true, true);
    place(pnlForeColor, kSwatchSide, false, false);
    place(imgSwapColors, kSmallButtonSide, true, false);
    place(imgResetColors, kSmallButtonSide, false, true);
    return panel;
}

void ToolPanel::LayOut() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(1, 4, 1, 4);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(1);
    int row = 0;
    const auto addPair = [&](QWidget* left, QWidget* right) {
        grid->addWidget(left, row, 0);
        grid->addWidget(right, row++, 1);
    };
    const auto addAcross = [&](QWidget* widget) { grid->addWidget(widget, row++, 0, 1, 2, Qt::AlignCenter); };

    for (const PanelRow& panelRow : kPanelRows) {
        if (panelRow.Divider) {
            addAcross(MakeDivider());
        } else {
            addPair(tools_[panelRow.Left], tools_[panelRow.Right]);
        }
    }
    addPair(tbRotateLeft, tbRotateRight);
    addPair(tbEffects, tbPenWidth);
    addAcross(MakeDivider());
    addAcross(MakeColorPanel());
    grid->setRowStretch(row, 1);
}

}  // namespace qm

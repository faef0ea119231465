#include "app/editor/window/drop_downs.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>

#include "app/editor/window/icons.h"
#include "components/buttons/tool_speed_button.h"
#include "components/notify_event.h"

namespace qm {
namespace {

constexpr int kHoldTime = 300;  // ms
constexpr int kChoiceGroup = 1;

}  // namespace

void DressToolButton(ToolButtonBase& button, const char* icon, const char* hint, int side) {
    button.setFixedSize(side, side);
    button.setToolTip(QString(hint).remove('\r'));
    button.SetGlyph(IconNamed(icon), side - 6);
    button.SetAlignment(taCenter);
    button.SetColorStyle(lcsUltraFlat1);
}

DropDown::DropDown(TToolSpeedButtonTimedDrop& opener) : QFrame(&opener, Qt::Popup), opener_(opener) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(0);
    row->setSizeConstraint(QLayout::SetFixedSize);
}

void DropDown::OpenAt(QPoint corner) {
    adjustSize();
    const QPoint wanted = opener_.mapToGlobal(corner);
    const QRect room = opener_.screen()->geometry();
    move(std::min(wanted.x(), room.right() + 1 - width()), std::min(wanted.y(), room.bottom() + 1 - height()));
    show();
}

// The click that closes a pop-up goes on to what lies under it; the opener would then open it again.
void DropDown::mousePressEvent(QMouseEvent* event) {
    const QPoint position = opener_.mapFromGlobal(event->globalPosition().toPoint());
    setAttribute(Qt::WA_NoMouseReplay, opener_.rect().contains(position));
    QFrame::mousePressEvent(event);
}

void DropDown::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) FireEvent(OnHide);
}

ChoiceDropDown::ChoiceDropDown(TToolSpeedButtonTimedDrop& opener, std::initializer_list<Choice> choices)
    : DropDown(opener) {
    for (const auto& [icon, hint] : choices) {
        ToolButtonBase* button = buttons_.emplace_back(new TToolSpeedButton(this));
        DressToolButton(*button, icon, hint);
        button->SetGroupIndex(kChoiceGroup);
        button->OnClick = [this, button] { Choose(*button); };
        layout()->addWidget(button);
    }
    Button(0).SetDown(true);
    opener.SetDropIconStyle(disCorner);
    opener.SetTimeOut(kHoldTime);
    opener.OnTimeOutElapsed = [this] { OpenAt({Opener().width(), 0}); };
}

int ChoiceDropDown::GetChoice() const {
    return static_cast<int>(std::ranges::find_if(buttons_, &ToolButtonBase::GetDown) - buttons_.begin());
}

void ChoiceDropDown::Choose(ToolButtonBase& button) {
    button.SetDown(true);
    Opener().SetGlyph(button.GetGlyph());
    close();
    FireEvent(OnChoose);
}

TtbArrowForm::TtbArrowForm(TToolSpeedButtonTimedDrop& opener)
    : ChoiceDropDown(opener, {{"arrow", "Arrow"}, {"arrow_two_sided", "Arrow"}}) {}

TtbBalloonForm::TtbBalloonForm(TToolSpeedButtonTimedDrop& opener)
    : ChoiceDropDown(opener, {{"balloon_bottom_left", "Text Balloon"},
                              {"balloon_bottom_right", "Text Balloon"},
                              {"balloon_top_left", "Text Balloon"},
                              {"balloon_top_right", "Text Balloon"},
                              {"balloon_rectangle", "Rectangle Text Box"},
                              {"balloon_round", "Round Text Box"},
                              {"balloon_transparent", "Transparent Text Box"}}) {}

TtbEffectsForm::TtbEffectsForm(TToolSpeedButtonTimedDrop& opener)
    : ChoiceDropDown(
          opener, {{"blur", "Blur Selection"}, {"pixelate", "Pixelate Selection"}, {"shadow", "Add Shadow To Layer"}}) {
}

TPenWidthForm::TPenWidthForm(TToolSpeedButtonTimedDrop& opener) : DropDown(opener) {
    PenWidthScroller->SetMin(1);
    PenWidthScroller->SetMax(100);
    PenWidthScroller->SetThumbSize(std::max(25, fontMetrics().horizontalAdvance("100") + 6));
    PenWidthScroller->setFixedSize(170, fontMetrics().height() + 4);
    PenWidthScroller->setAccessibleName("Pen width");
    PenWidthScroller->OnChange = [this](int width) {
        SetPenWidth(width);
        FireEvent(OnChange);
    };
    layout()->addWidget(PenWidthScroller);
    SetPenWidth(1);
    opener.SetDropIconStyle(disCorner);
    opener.OnClick = [this] {
        OpenAt({0, Opener().height()});
        PenWidthScroller->setFocus();
    };
}

void TPenWidthForm::SetPenWidth(int width) {
    if (width != GetPenWidth()) PenWidthScroller->SetPosition(width);
    Opener().SetCaption(QString::number(GetPenWidth()));
}

}  // namespace qm

// The small borderless windows that open at a tool button and hold that tool's variant.
#pragma once

#include <QFrame>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/editor/tools/balloons.h"
#include "components/buttons/timed_drop_button.h"
#include "components/controls/scroller.h"

namespace qm {

inline constexpr int kToolButtonSide = 30;

// The look that the buttons of the tool panel and of its drop-downs share.
void DressToolButton(ToolButtonBase& button, const char* icon, const char* hint, int side = kToolButtonSide);

// A click anywhere else closes it. The button that opens it also owns it.
class DropDown : public QFrame {
public:
    std::function<void()> OnHide;

protected:
    explicit DropDown(TToolSpeedButtonTimedDrop& opener);

    TToolSpeedButtonTimedDrop& Opener() const { return opener_; }
    // Takes a corner of the opener.
    void OpenAt(QPoint corner);

    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TToolSpeedButtonTimedDrop& opener_;
};

// A row of buttons, of which one is down. It opens when its opener is held, and lends that the chosen glyph.
class ChoiceDropDown : public DropDown {
public:
    // After it has closed on a click of one of its buttons.
    std::function<void()> OnChoose;

    ToolButtonBase& Button(int index) const { return *buttons_.at(static_cast<std::size_t>(index)); }

protected:
    struct Choice {
        const char* Icon;
        const char* Hint;
    };

    // The first choice starts down.
    ChoiceDropDown(TToolSpeedButtonTimedDrop& opener, std::initializer_list<Choice> choices);

    int GetChoice() const;

private:
    void Choose(ToolButtonBase& button);

    std::vector<ToolButtonBase*> buttons_;
};

class TtbArrowForm : public ChoiceDropDown {
public:
    explicit TtbArrowForm(TToolSpeedButtonTimedDrop& opener);

    bool IsTwoSided() const { return GetChoice() == 1; }
};

class TtbBalloonForm : public ChoiceDropDown {
public:
    explicit TtbBalloonForm(TToolSpeedButtonTimedDrop& opener);

    TBalloonKind GetBalloonKind() const { return static_cast<TBalloonKind>(bkTailBottomLeft + GetChoice()); }
};

enum class Effect : std::uint8_t { Blur, Pixelate, DropShadow };

class TtbEffectsForm : public ChoiceDropDown {
public:
    explicit TtbEffectsForm(TToolSpeedButtonTimedDrop& opener);

    Effect GetEffect() const { return static_cast<Effect>(GetChoice()); }
};

// It opens on a click, and its opener's caption is the width.
class TPenWidthForm : public DropDown {
public:
    explicit TPenWidthForm(TToolSpeedButtonTimedDrop& opener);

    // By the user.
    std::function<void()> OnChange;

    int GetPenWidth() const { return PenWidthScroller->GetPosition(); }
    void SetPenWidth(int width);

    TKrevScroller* const PenWidthScroller = new TKrevScroller(this);
};

}  // namespace qm

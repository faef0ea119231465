// The panel left of the canvas: the tools with their drop-downs, and the two colours.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

#include "app/editor/window/color_swatch.h"
#include "app/editor/window/drop_downs.h"

namespace qm {

// In the order of their buttons.
enum Tool : std::uint8_t {
    tbSelect,
    tbZoom,
    tbMoveCanvas,
    tbSelectRectangle,
    tbLine,
    tbArrow,
    tbBox,
    tbHighLight,
    tbElipse,
    tbPolyLine,
    tbText,
    tbBalloon,
    tbColorPicker,
    tbFill,
};
inline constexpr int kToolCount = tbFill + 1;

class ToolPanel : public QWidget {
public:
    static constexpr int kWidth = 62;

    explicit ToolPanel(QWidget* parent = nullptr);

    TToolSpeedButtonTimedDrop& Button(Tool tool) const { return *tools_[tool]; }
    bool IsPressed(Tool tool) const { return Button(tool).GetDown(); }

    TToolSpeedButtonTimedDrop* tbRotateLeft;
    TToolSpeedButtonTimedDrop* tbRotateRight;
    TToolSpeedButtonTimedDrop* tbEffects;
    TToolSpeedButtonTimedDrop* tbPenWidth;

    TtbArrowForm* ArrowForm;
    TtbBalloonForm* BalloonForm;
    TtbEffectsForm* EffectsForm;
    TPenWidthForm* PenWidthForm;

    ColorSwatch* pnlForeColor;
    ColorSwatch* pnlBackColor;
    TToolSpeedButtonTimedDrop* imgSwapColors;
    TToolSpeedButtonTimedDrop* imgResetColors;

private:
    TToolSpeedButtonTimedDrop* MakeButton(const char* icon, const char* hint, int side = kToolButtonSide);
    QWidget* MakeColorPanel();
    void LayOut();

    std::array<TToolSpeedButtonTimedDrop*, kToolCount> tools_{};
};

}  // namespace qm

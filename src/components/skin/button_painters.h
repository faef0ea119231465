// The flat check boxes, radio buttons, push buttons and tool buttons.
#pragma once

#include "components/skin/control_paint.h"

namespace qm::skin {

// The part of a drop-down tool button that opens its menu.
inline constexpr int kDropDownWidth = 13;

void PaintCheckBox(const ControlPaint& paint);
void PaintRadioButton(const ControlPaint& paint);
// The option is a QStyleOptionButton.
void PaintPushButton(const ControlPaint& paint);
// The option is a QStyleOptionToolButton; a tool button is on a tool bar, a speed button anywhere else.
void PaintToolButton(const ControlPaint& paint);
void PaintSpeedButton(const ControlPaint& paint);

}  // namespace qm::skin

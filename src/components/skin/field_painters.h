// The flat frames of edits, boxes, lists and panels.
#pragma once

#include "components/skin/control_paint.h"

namespace qm::skin {

void PaintComboFrame(const ControlPaint& paint);
// Edits, hot-key edits and memos.
void PaintEditFrame(const ControlPaint& paint, bool hasBorder);
// Lists, trees and rich edits.
void PaintListBorder(const ControlPaint& paint);
void PaintUpDown(const ControlPaint& paint, const QRect& up, const QRect& down);
void PaintProgressBorder(const ControlPaint& paint);
void PaintGroupBoxFrame(const ControlPaint& paint, const QString& caption, bool flat);
void PaintPanelBevels(const ControlPaint& paint, int bevelWidth);
// The body of a tool bar, and the grip by which it is moved.
void PaintControlBarBand(const ControlPaint& paint);
void PaintBandGrip(const ControlPaint& paint);

}  // namespace qm::skin

// The mouse as gestures see it, free of any widget.
#pragma once

#include <QPoint>

namespace qm {

struct PointerEvent {
    QPoint Pos;                             // in client pixels
    Qt::MouseButton Button = Qt::NoButton;  // the one that went down or up
    Qt::MouseButtons Buttons = {};          // those held after the event
    Qt::KeyboardModifiers Modifiers = {};
    bool DoubleClick = false;  // the second press of a double click, or its release

    bool IsLeft() const { return Button == Qt::LeftButton; }
    bool IsRight() const { return Button == Qt::RightButton; }
    // The left button is held, so the mouse is captured.
    bool IsDrag() const { return Buttons.testFlag(Qt::LeftButton); }

    bool Shift() const { return Modifiers.testFlag(Qt::ShiftModifier); }
    bool Ctrl() const { return Modifiers.testFlag(Qt::ControlModifier); }
    bool Alt() const { return Modifiers.testFlag(Qt::AltModifier); }
};

// Where the mouse went down and where it was last, in client pixels. All but DownRaw move with the picture when a
// drag scrolls it.
struct PointerTrack {
    QPoint DownRaw;
    QPoint DownImage;  // limited to the picture
    QPoint Down;       // limited to the current layer's box, as are Last and Rubber
    QPoint Last;
    QPoint LastRaw;
    QPoint Rubber;  // the loose end of the line from a polygon selection's last point
};

}  // namespace qm

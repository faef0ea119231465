#include "imageview/text/line_edit.h"

#include <QKeyEvent>

#include "imageview/view/view_events.h"

namespace qm {
namespace {

// Where the line edit leaves room beyond its text: at either side, and for the caret at the end.
constexpr int kSideRoom = 2;
constexpr int kCaretRoom = 2;

bool IsSpecialKey(int key) {
    return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter ||
           (key >= Qt::Key_Home && key <= Qt::Key_PageDown);
}

// The caret keys that a line edit leaves alone, as a single-line edit control takes them: with Ctrl, Home and End
// still go to the start and the end, which on one line are those of the text; Up and Down are Left and Right.
QKeyEvent AsTheEditControlTakesIt(const QKeyEvent& key) {
    Qt::KeyboardModifiers modifiers = key.modifiers();
    int taken = key.key();
    if (taken == Qt::Key_Home || taken == Qt::Key_End) modifiers &= ~Qt::ControlModifier;
    if (taken == Qt::Key_Up) taken = Qt::Key_Left;
    if (taken == Qt::Key_Down) taken = Qt::Key_Right;
    return {QEvent::KeyPress, taken, modifiers, key.text(), key.isAutoRepeat()};
}

}  // namespace

TIEEdit::TIEEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setAttribute(Qt::WA_NoMousePropagation);
}

// A painter halves the spare width and height rounding toward zero. The line edit centres its text with the caret's
// room and halves the spare height plus one, so a pixel more on the left, or less at the bottom, brings the two
// together; the bottom pixel goes where the spare height is odd, or is even and below zero for a font taller than
// the box.
void TIEEdit::AlignAsDrawn(Qt::Alignment horizontal, int indent) {
    const int spareHeight = height() - fontMetrics().height();
    const bool odd = spareHeight % 2 != 0;
    QMargins margins(0, 0, 0, (spareHeight > 0 && odd) || (spareHeight < 0 && !odd) ? 1 : 0);
    if (horizontal & Qt::AlignLeft) {
        margins.setLeft(indent - kSideRoom);
    } else if (horizontal & Qt::AlignRight) {
        margins.setRight(indent - kSideRoom - kCaretRoom);
    } else {
        margins.setLeft(1);
    }
    setTextMargins(margins);
    setAlignment(horizontal | Qt::AlignVCenter);
}

bool TIEEdit::event(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) {
        return QLineEdit::event(event);
    }
    auto& key = static_cast<QKeyEvent&>(*event);
    if (type == QEvent::ShortcutOverride && !IsSpecialKey(key.key())) return QLineEdit::event(event);
    if (type == QEvent::KeyPress) {
        key.ignore();
        Fire(OnKeyDown, key);
        if (!key.isAccepted() && key.key() != Qt::Key_Tab) {
            QKeyEvent taken = AsTheEditControlTakesIt(key);
            keyPressEvent(&taken);
        }
    }
    key.accept();
    return true;
}

}  // namespace qm

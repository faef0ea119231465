#include "imageview/text/line_edit.h"

#include <QKeyEvent>

#include "imageview/view/view_events.h"

namespace qm {
namespace {

bool IsSpecialKey(int key) {
    return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter ||
           (key >= Qt::Key_Home && key <= Qt::Key_PageDown);
}

}  // namespace

TIEEdit::TIEEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setAttribute(Qt::WA_NoMousePropagation);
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
        if (!key.isAccepted() && key.key() != Qt::Key_Tab) keyPressEvent(&key);
    }
    key.accept();
    return true;
}

}  // namespace qm

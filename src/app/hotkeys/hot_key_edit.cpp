#include "app/hotkeys/hot_key_edit.h"

#include <QKeyEvent>
#include <algorithm>

#include "app/hotkeys/shortcut.h"
#include "platform/desktop/desktop.h"

namespace qm {
namespace {

// The key itself, where Qt would report the character that Shift or the layout makes of it.
VirtualKey VirtualKeyOf(const QKeyEvent& event) {
    Desktop* desktop = Desktop::Get();
    if (desktop != nullptr && event.nativeScanCode() != 0) return desktop->GetVirtualKey(event.nativeScanCode());
    const auto keys = KnownKeys();
    const auto key = std::ranges::find(keys, event.key(), &KeyDescription::QtKey);
    return key == keys.end() ? 0 : key->Code;
}

bool ClosesDialog(const QKeyEvent& event) {
    const bool plain = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return plain && (event.key() == Qt::Key_Escape || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter);
}

}  // namespace

HotKeyEdit::HotKeyEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
}

bool HotKeyEdit::event(QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) return QLineEdit::event(event);
    event->accept();  // the key comes here even if it is a shortcut of the dialog
    return true;
}

void HotKeyEdit::keyPressEvent(QKeyEvent* event) {
    if (ClosesDialog(*event)) return event->ignore();
    const VirtualKey key = VirtualKeyOf(*event);
    if (!HotKeyAccept(key, event->modifiers())) return;
    setText(ShortCutToText(MakeShortCut(key, event->modifiers())));
}

}  // namespace qm

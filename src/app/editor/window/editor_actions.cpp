#include "app/editor/window/editor_actions.h"

#include "app/editor/window/icons.h"

namespace qm {

QAction& EditorActions::Make(const char* caption, const char* icon, const char* shortcut, const char* hint) {
    auto* action = new QAction(IconNamed(icon), caption, this);
    if (hint) action->setToolTip(hint);
    if (shortcut) {
        action->setShortcut(QKeySequence(shortcut));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setToolTip(action->toolTip() + " (" + action->shortcut().toString(QKeySequence::NativeText) + ")");
        surface_.addAction(action);
    }
    return *action;
}

}  // namespace qm

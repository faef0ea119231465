// Which command sits where: the menu bar, the canvas's right-click menu and the tray's menu.
#pragma once

#include <QMainWindow>
#include <QMenu>

#include "app/editor/window/editor_actions.h"

namespace qm {

// The window owns the menus.
struct EditorMenus {
    EditorMenus(QMainWindow& window, EditorActions& actions);

    QMenu* mnEdit = nullptr;
    QMenu* mnMainViewPopup = nullptr;
    QMenu* mnPopupLayer = nullptr;
    QMenu* mnTrayPopup = nullptr;

    // These are left empty, for the recent files and the capture command to fill.
    QMenu* mnReopen = nullptr;
    QMenu* mnMRU = nullptr;
    QMenu* mnCapture = nullptr;
    QMenu* mnTrayCapture = nullptr;

private:
    void BuildMenuBar(QMenuBar& bar, EditorActions& actions);
    void BuildViewPopup(QWidget& window, EditorActions& actions);
    void BuildTrayPopup(QWidget& window, EditorActions& actions);
};

// Null stands for a separator.
void AddItems(QWidget& menuOrToolBar, std::initializer_list<QAction*> items);

}  // namespace qm

#include "app/editor/window/editor_menus.h"

#include <QMenuBar>

#include "app/editor/window/icons.h"
#include "components/sidemenu/side_bar_popup_menu.h"

namespace qm {
namespace {

constexpr QAction* kSeparator = nullptr;

}  // namespace

void AddItems(QWidget& menuOrToolBar, std::initializer_list<QAction*> items) {
    for (QAction* item : items) {
        if (item == kSeparator) {
            item = new QAction(&menuOrToolBar);
            item->setSeparator(true);
        }
        menuOrToolBar.addAction(item);
    }
}

EditorMenus::EditorMenus(QMainWindow& window, EditorActions& actions)
    : mnReopen(new QMenu("Reopen", &window)), mnMRU(new QMenu(&window)) {
    BuildMenuBar(*window.menuBar(), actions);
    BuildViewPopup(window, actions);
    BuildTrayPopup(window, actions);
}

void EditorMenus::BuildMenuBar(QMenuBar& bar, EditorActions& a) {
    QMenu* file = bar.addMenu("&File");
    AddItems(*file, {&a.New, &a.OpenProject, mnReopen->menuAction(), kSeparator});
    AddItems(*file, {&a.SaveProject, &a.SaveProjectAs, &a.SavePictureAs, kSeparator, &a.InsertPicture, kSeparator});
    AddItems(*file, {&a.Print, &a.SendByEmail, &a.Upload, kSeparator, &a.Exit});
    QObject::connect(file, &QMenu::aboutToShow, mnReopen,
                     [reopen = mnReopen] { reopen->menuAction()->setEnabled(!reopen->isEmpty()); });

    mnEdit = bar.addMenu("&Edit");
    AddItems(*mnEdit, {&a.Undo, kSeparator, &a.Cut, &a.Copy, &a.Paste, &a.CopyAsImage, kSeparator});
    AddItems(*mnEdit, {&a.SelectAllObjects, &a.Deselect, &a.InvertSelection, kSeparator});
    AddItems(*mnEdit, {&a.CropSelection, &a.CropToLayer, kSeparator, &a.CanvasSettings, &a.FitCanvas});

    AddItems(*bar.addMenu("&View"), {&a.ZoomIn, &a.ZoomOut, kSeparator, &a.ActualPixels, &a.FitAll});
    AddItems(*bar.addMenu("&Options"), {&a.ApplicationSettings});
    mnCapture = bar.addMenu("&Capture");
    AddItems(*bar.addMenu("&Help"),
             {&a.Help, kSeparator, &a.GoToHomepage, &a.TellAFriend, &a.Support, kSeparator, &a.About});
}

void EditorMenus::BuildViewPopup(QWidget& window, EditorActions& a) {
    mnMainViewPopup = new QMenu(&window);
    AddItems(*mnMainViewPopup->addMenu("Level"), {&a.BringToTop, &a.SendToBack});
    AddItems(*mnMainViewPopup->addMenu("Edit"), {&a.Cut, &a.Copy, &a.Paste});
    mnPopupLayer = mnMainViewPopup->addMenu("Layer");
    AddItems(*mnPopupLayer, {&a.RestoreLayerSize, &a.AddLayerShadow, &a.SaveLayerAs});
}

void EditorMenus::BuildTrayPopup(QWidget& window, EditorActions& a) {
    auto* popup = new TSideBarPopupMenu(&window);
    popup->MenuStyle = msWindowsXP;
    popup->Bar.Visible = false;
    AddItems(*popup, {&a.About, &a.Help, kSeparator});
    mnTrayCapture = popup->addMenu(IconNamed("capture"), "Capture");
    AddItems(*popup, {&a.TraySettings, kSeparator, &a.ShowEditor, kSeparator, &a.Exit});
    mnTrayPopup = popup;
}

}  // namespace qm

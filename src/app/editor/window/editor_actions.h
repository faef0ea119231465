// The editor's commands as the user meets them: caption, icon, shortcut and hint. TMainForm gives them their work.
#pragma once

#include <QAction>
#include <QWidget>

namespace qm {

class EditorActions : public QObject {
    QWidget& surface_;

public:
    // The shortcuts work only while the focus is in `surface`, so that they never take a key from another control.
    explicit EditorActions(QWidget& surface) : surface_(surface) {}

    QAction& New = Make("New", "new", "Ctrl+N");
    QAction& OpenProject = Make("Open Project...", "open", "Ctrl+O");
    QAction& SaveProject = Make("Save Project", "save", "Ctrl+S");
    QAction& SaveProjectAs = Make("Save Project As...", "save_as");
    QAction& SavePictureAs = Make("Save Picture As...", "save_picture", "Ctrl+Alt+S");
    QAction& InsertPicture = Make("Insert Picture...", "insert_picture", "Ctrl+I");
    QAction& Print = Make("Print...", "print", "Ctrl+P");
    QAction& SendByEmail = Make("Send by Email...", "mail", "Ctrl+E", "Send by mail...");
    QAction& Upload = Make("Upload", "upload");
    QAction& Exit = Make("Exit", "exit");

    QAction& Undo = Make("Undo", "undo", "Ctrl+Z");
    QAction& Cut = Make("Cut", "cut", "Ctrl+X");
    QAction& Copy = Make("Copy", "copy", "Ctrl+C");
    QAction& Paste = Make("Paste", "paste", "Ctrl+V");
    QAction& CopyAsImage = Make("Copy To Clipboard As Image", "copy_picture", "Ctrl+Shift+C");
    QAction& SelectAllObjects = Make("Select All Objects", "select_all", "Ctrl+A");
    QAction& Deselect = Make("Deselect", "deselect", "Ctrl+D");
    QAction& InvertSelection = Make("Invert Selection", "invert_selection", "Ctrl+R");
    QAction& CropSelection = Make("Crop Selection", "crop", "Ctrl+Shift+S");
    QAction& CropToLayer = Make("Crop To The Size of Current Layer", "crop_to_layer", "Ctrl+Shift+L");
    QAction& CanvasSettings = Make("Canvas Settings...", "canvas");
    QAction& FitCanvas = Make("Resize Canvas To Fit All Objects", "fit_canvas", "Ctrl+Shift+F");

    QAction& BringToTop = Make("Bring To Top", "bring_to_top", "Ctrl+PgUp");
    QAction& SendToBack = Make("Send To Back", "send_to_back", "Ctrl+PgDown");
    QAction& RestoreLayerSize = Make("Restore Original Layer Size", "restore_size");
    QAction& AddLayerShadow = Make("Add Shadow", "shadow");
    QAction& SaveLayerAs = Make("Save As...", "save_picture");

    // On X11 a shortcut cannot tell the keypad from the other keys, so both serve.
    QAction& ZoomIn = Make("Zoom In", "zoom_in", "Ctrl++");
    QAction& ZoomOut = Make("Zoom Out", "zoom_out", "Ctrl+-");
    QAction& ActualPixels = Make("Actual Pixels", "zoom_actual", "Ctrl+*");
    QAction& FitAll = Make("Fit All", "zoom_fit");

    QAction& ApplicationSettings = Make("Application Settings...", "settings");
    QAction& Help = Make("Help", "help");
    QAction& GoToHomepage = Make("Go To Homepage", "home");
    QAction& TellAFriend = Make("Tell A Friend", "friend");
    QAction& Support = Make("Support", "support");
    QAction& About = Make("About", "about");

    // Only in the tray's menu.
    QAction& TraySettings = Make("Application Settings", "settings");
    QAction& ShowEditor = Make("Show Editor", "editor");

private:
    QAction& Make(const char* caption, const char* icon, const char* shortcut = nullptr, const char* hint = nullptr);
};

}  // namespace qm

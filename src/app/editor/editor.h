// What all of the editor's commands work on: the document in its view, the controls around it, and their state.
#pragma once

#include <QMainWindow>
#include <cstdint>

#include "app/editor/window/editor_actions.h"
#include "app/editor/window/editor_menus.h"
#include "app/editor/window/editor_tool_bars.h"
#include "app/editor/window/tool_panel.h"
#include "components/panels/status_bar.h"
#include "dialogs/controls/wait_cursor.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imageview/vector/lumivex_vect.h"

namespace qm {

inline const QString kUntitled = QStringLiteral("Untitled");

enum class StatusPanel : std::uint8_t { Step, Position, Zoom, CanvasSize };

// What a change of the document still needs on the screen once it is made.
enum class Redraw : std::uint8_t {
    Document,  // pixels, layers or the background changed behind the view: it repaints and tells its listeners
    Objects,   // object records changed in place: the view repaints its objects over the layers it keeps
    None,      // the view has shown the change itself; its own change events, which fire amid a gesture, use this
};

class Editor {
public:
    // Fills the window.
    explicit Editor(QMainWindow& window);
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;
    ~Editor();

    QMainWindow& Window;
    TLumivexVect& LumivexVect;
    TLumivexProc& LumivexProc;  // the view's own, so that objects, layers and pixels share one undo stack
    EditorActions Actions;
    EditorMenus Menus;
    EditorToolBars Bars;
    ToolPanel& Tools;
    TStyledStatusBar& StatusBar;

    // The document

    const QString& GetFileName() const { return FFileName; }
    // Changed since it was last saved, loaded or replaced.
    bool IsModified() const { return FModified; }
    // Of what is added when the canvas grows.
    TColor GetCanvasColor() const { return canvasColor_; }
    void SetCanvasColor(TColor color) { canvasColor_ = color; }

    // Layer 0.
    TIEBitmap& Canvas() const { return LumivexVect.GetLayer(0).GetBitmap(); }
    // The canvas does not count.
    bool IsLayerCurrent() const { return LumivexVect.GetCurrentLayerIndex() > 0; }
    bool HasSelectedObjects() const { return LumivexVect.GetSelObjectsCount() > 0; }
    bool HasOnlyCanvas() const { return LumivexVect.GetLayerCount() == 1 && LumivexVect.GetObjectsCount() == 0; }
    // A copy, which stays valid while they are changed.
    std::vector<int> SelectedObjects() const { return LumivexVect.Objects().SelObjects(); }

    // The one way to mark the document changed. It never repaints more than `redraw` asks, so that an event of the
    // view cannot re-enter it.
    void MarkModified(Redraw redraw);
    // The document is as it stands in this file: named for it, and not modified.
    void MarkSaved(const QString& fileName);
    // The view holds another document: saved as it is, under this name, with nothing to undo.
    void DocumentReplaced(const QString& fileName);
    // One undo step. The layer becomes the current one; answers its index.
    int AddPictureLayer(const TIEBitmap& picture);

    // The selection

    // Objects, area and layer.
    void DeselectAll();
    void SelectMoveTool();
    // With the move tool, ready to be dragged.
    void SelectLayer(int index);

    // What the window shows

    void UpdateCaption();
    // On the screen when it returns.
    void SetStatusText(StatusPanel panel, const QString& text);
    void ShowPosition(QPoint position);
    void ShowCanvasSize();
    // Enables exactly the commands that have something to work on.
    void UpdateEditState();
    // Asks the clipboard anew whether it holds something to paste. Asking waits for the program that owns the
    // clipboard, so the answer is kept until the clipboard changes, a menu with Paste opens or the window first shows.
    void RefreshClipboardOffer();
    void UpdateUndoMenu();

    // Messages

    void Warn(const QString& text);
    // The reason, when there is one, stands on the line after the fixed message.
    void ReportSaveFailure(const QString& fileName, const QString& reason);
    void ReportLoadFailure(const QString& fileName, const QString& reason);

private:
    void SetUpView();
    void SetUpStatusBar();
    void LayOut();
    void UpdateLevelActions();
    void SetFontControlsEnabled(bool enabled);

    QString FFileName = kUntitled;
    bool FModified = false;
    TColor canvasColor_ = clWhite;
    bool clipboardOffersPaste_ = false;
};

// Names a running step in the status bar, which is "Ready" again however the step ends.
class [[nodiscard]] StatusStep {
public:
    StatusStep(Editor& editor, const QString& text);
    StatusStep(const StatusStep&) = delete;
    StatusStep& operator=(const StatusStep&) = delete;
    ~StatusStep();

private:
    Editor& editor_;
};

}  // namespace qm

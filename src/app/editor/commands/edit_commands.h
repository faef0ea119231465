// Undo, the clipboard, deleting, and the keys that move things. They act on the selected objects, else on the current
// layer.
#pragma once

#include "app/editor/editor.h"

namespace qm {

class EditCommands {
public:
    explicit EditCommands(Editor& editor) : editor_(editor), view_(editor.LumivexVect) {}

    // There is no redo: the step is gone afterwards.
    void mnUndoObjectClick();
    void CopySelection();
    void CutSelection();
    void PasteClipboard();
    void DeleteSelection();
    void actEditSelectAllObjectsExecute();

    // The view's events.
    void LumivexVectKeyDown(QKeyEvent& event);
    void LumivexVectKeyUp(QKeyEvent& event);

private:
    void DeleteSelectedObjects();
    void DeleteFromLayer();
    void Nudge(QPoint step);

    Editor& editor_;
    TLumivexVect& view_;
};

}  // namespace qm

#include "app/editor/commands/edit_commands.h"

#include <QKeyEvent>

#include "document/objects/object_geometry.h"
#include "platform/clipboard.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr int kPasteOffset = 20;
constexpr int kLargeNudge = 10;

QPoint DirectionOf(int key) {
    switch (key) {
        case Qt::Key_Left: return {-1, 0};
        case Qt::Key_Right: return {1, 0};
        case Qt::Key_Up: return {0, -1};
        case Qt::Key_Down: return {0, 1};
        default: return {};
    }
}

}  // namespace

void EditCommands::mnUndoObjectClick() {
    if (!editor_.LumivexProc.CanUndo()) return;
    editor_.LumivexProc.Undo();
    editor_.LumivexProc.ClearLastUndo();
    editor_.MarkModified(Redraw::Document);
}

void EditCommands::CopySelection() {
    if (editor_.HasSelectedObjects()) {
        view_.CopySelObjectsToClipboard();
    } else if (editor_.IsLayerCurrent()) {
        view_.HasSelection() ? editor_.LumivexProc.CopySelectionToClipboard() : editor_.LumivexProc.CopyToClipboard();
    }
}

void EditCommands::CutSelection() {
    CopySelection();
    DeleteSelection();
}

void EditCommands::PasteClipboard() {
    if (TIEBitmap picture; TLumivexProc(picture).PasteFromClipboard()) {
        editor_.SelectLayer(editor_.AddPictureLayer(picture));
    } else if (ClipboardHasFormat(kObjectsClipboardFormat)) {
        editor_.DeselectAll();
        view_.PasteObjectsFromClipboard(kPasteOffset, kPasteOffset);
        editor_.MarkModified(Redraw::None);
    }
}

void EditCommands::DeleteSelection() {
    if (editor_.HasSelectedObjects()) DeleteSelectedObjects();
    if (editor_.IsLayerCurrent()) DeleteFromLayer();
}

// One undo step for all of them.
void EditCommands::DeleteSelectedObjects() {
    editor_.LumivexProc.SaveUndo(ieusObjects);
    const ScopedValue withoutUndo(view_.ObjAutoUndo, false);
    for (const int hobj : editor_.SelectedObjects()) view_.RemoveObject(hobj);
}

void EditCommands::DeleteFromLayer() {
    editor_.LumivexProc.SaveUndo(ieusProject);
    const int layer = view_.GetCurrentLayerIndex();
    if (view_.HasSelection()) {
        const QSize size = view_.GetIEBitmap()->GetSize();
        view_.SetAlphaInSelection(0);
        view_.CropLayersToOpaque(layer);
        if (view_.GetIEBitmap()->GetSize() != size) view_.Deselect();
    } else {
        view_.RemoveLayer(layer);
    }
    editor_.MarkModified(Redraw::Document);
}

void EditCommands::actEditSelectAllObjectsExecute() {
    editor_.DeselectAll();
    view_.SelAllObjects();
}

// The keys that an in-place editor has no use for come here too.
void EditCommands::LumivexVectKeyDown(QKeyEvent& event) {
    const QPoint direction = DirectionOf(event.key());
    if (direction.isNull() || view_.IsEditingText() || !editor_.Tools.IsPressed(tbSelect)) return;
    event.accept();
    Nudge(direction * (event.modifiers().testFlag(Qt::ControlModifier) ? kLargeNudge : 1));
}

void EditCommands::LumivexVectKeyUp(QKeyEvent& event) {
    if (event.key() != Qt::Key_Delete || event.isAutoRepeat() || view_.IsEditingText()) return;
    event.accept();
    DeleteSelection();
}

void EditCommands::Nudge(QPoint step) {
    if (editor_.IsLayerCurrent()) {
        TIELayer& layer = view_.GetCurrentLayer();
        layer.SetPos(layer.GetPos() + step);
        editor_.ShowPosition(layer.GetPos());
        return editor_.MarkModified(Redraw::Document);
    }
    const std::vector<int> selected = editor_.SelectedObjects();
    for (const int hobj : selected) {
        MoveObjectBy(view_.Objects()[hobj], step);
        editor_.ShowPosition(view_.Objects()[hobj].Start());
    }
    if (!selected.empty()) editor_.MarkModified(Redraw::Objects);
}

}  // namespace qm

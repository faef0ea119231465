// The vector view's object undo, in its own list or on the processing component's stack.
#include "imagecore/processing/lumivex_proc.h"
#include "imageview/vector/lumivex_vect.h"
#include "platform/arithmetic.h"
#include "platform/io/memory_stream.h"
#include "platform/scoped.h"

namespace qm {

void TLumivexVect::SaveObjUndo() {
    if (ObjUndoLimit <= 0) return;
    TMemoryStream snapshot;
    SaveObjectsToStream(snapshot);
    while (std::ssize(objUndo_) >= ObjUndoLimit) objUndo_.pop_front();
    objUndo_.push_back(snapshot.Take());
    Fire(GetOnSaveUndo(), ieusObjects);
}

void TLumivexVect::RemoveLastObjUndo() {
    if (!objUndo_.empty()) objUndo_.pop_back();
}

void TLumivexVect::SaveObjUndoIfAuto() {
    if (!ObjAutoUndo) return;
    if (ObjUndoMode == ieumShared) {
        GetProc().SaveUndo(ieusObjects);
    } else {
        SaveObjUndo();
    }
}

bool TLumivexVect::SaveTentativeUndo() {
    if (!ObjAutoUndo) return false;
    int& limit = ObjUndoMode == ieumShared ? GetProc().UndoLimit : ObjUndoLimit;
    if (limit <= 0) return false;
    const ScopedValue oneMore(limit, ClampInt(std::int64_t{limit} + 1));
    SaveObjUndoIfAuto();
    return true;
}

void TLumivexVect::KeepTentativeUndo() {
    if (ObjUndoMode == ieumShared) {
        TLumivexProc& proc = GetProc();
        while (proc.UndoCount() > std::max(proc.UndoLimit, 0)) proc.ClearUndoAt(proc.UndoCount() - 1);
    } else {
        while (std::ssize(objUndo_) > std::max(ObjUndoLimit, 0)) objUndo_.pop_front();
    }
}

// Other entries may have been saved since, by a gesture of the view's own.
void TLumivexVect::DropTentativeUndo() {
    if (ObjUndoMode == ieumSeparated) return RemoveLastObjUndo();
    TLumivexProc& proc = GetProc();
    for (int position = 0; position < proc.UndoCount(); ++position) {
        const int index = proc.UndoCount() - 1 - position;
        if (proc.UndoSourceByIndex(index) == ieusObjects) return proc.ClearUndoAt(position);
    }
}

std::optional<HostSnapshot> TLumivexVect::TakeSnapshot(TIEUndoSource source, const HostSnapshot* restoring) {
    if (source != ieusObjects && source != ieusProject) return TLumivexView::TakeSnapshot(source, restoring);
    TMemoryStream stream;
    if (source == ieusObjects) {
        SaveObjectsToStream(stream);
        return HostSnapshot{stream.Take()};
    }
    SaveProjectToStream(stream);
    return HostSnapshot{.Stream = stream.Take(), .LayerRecords = GetDocument().SaveLayerRecords()};
}

void TLumivexVect::RestoreSnapshot(TIEUndoSource source, const HostSnapshot& snapshot) {
    if (source != ieusObjects && source != ieusProject) return TLumivexView::RestoreSnapshot(source, snapshot);
    TMemoryStream stream(snapshot.Stream);
    if (source == ieusObjects) {
        LoadObjectsFromStream(stream);
    } else if (LoadProjectFromStream(stream)) {
        GetDocument().LoadLayerRecords(snapshot.LayerRecords);
    }
}

}  // namespace qm

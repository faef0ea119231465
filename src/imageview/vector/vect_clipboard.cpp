// The vector view's objects on the clipboard.
#include "imageview/vector/lumivex_vect.h"
#include "platform/clipboard.h"

namespace qm {

void TLumivexVect::CopySelObjectsToClipboard() const {
    if (!IEOpenClipboard()) return;
    ClipboardContent content;
    content.AddData(kObjectsClipboardFormat, PackSelectedObjects(Objects()));
    content.Publish();
}

void TLumivexVect::PasteObjectsFromClipboard(int dx, int dy) {
    auto block = GetClipboardData(kObjectsClipboardFormat);
    if (!block) return;
    // One undo step for the whole paste, which the removals take no part in.
    SaveObjUndoIfAuto();
    if (GetSelObjectsCount() > 0) CancelInteraction();
    while (GetSelObjectsCount() > 0) DropObject(GetSelObject(0));
    RepaintObjects();
    UnpackObjects(Objects(), std::move(*block), {dx, dy});
}

}  // namespace qm

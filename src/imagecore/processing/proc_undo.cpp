// The processing component's undo and redo.
#include "imagecore/bitmap/bitmap.h"
#include "imagecore/processing/lumivex_proc.h"

namespace qm {
namespace {

// Copies wait on disk, so that a deep stack of large pictures costs no memory.
std::shared_ptr<const TIEBitmap> CopyForUndo(const TIEBitmap& bitmap, int layerIndex) {
    auto copy = std::make_shared<TIEBitmap>();
    copy->MemoryThreshold = 0;
    copy->SetLocation(ieTempFile);
    copy->Assign(bitmap);
    copy->UndoLayerIndex = layerIndex;
    return copy;
}

std::optional<QString> CaptionAt(const UndoStack& stack, int position) {
    const UndoEntry* entry = stack.At(position);
    return entry ? std::optional(entry->Caption) : std::nullopt;
}

}  // namespace

std::optional<QString> TLumivexProc::UndoCaption(int position) const {
    return CaptionAt(undo_, position);
}

std::optional<QString> TLumivexProc::RedoCaption(int position) const {
    return CaptionAt(redo_, position);
}

TIEUndoSource TLumivexProc::UndoSourceByIndex(int index) const {
    const UndoEntry* entry = index >= 0 ? undo_.At(UndoCount() - 1 - index) : nullptr;
    return entry ? entry->Source : ieusNone;
}

void TLumivexProc::SaveUndo(TIEUndoSource source) {
    PushUndo(source, {});
}

void TLumivexProc::SaveRedo(TIEUndoSource source) {
    Push(redo_, source, {});
}

void TLumivexProc::SaveUndoWithCaption(const QString& caption, TIEUndoSource source) {
    if (HasPicture()) PushUndo(source, caption);
}

void TLumivexProc::SaveRedoWithCaption(const QString& caption, TIEUndoSource source) {
    if (HasPicture()) Push(redo_, source, caption);
}

void TLumivexProc::UndoAt(int position, bool saveRedo) {
    if (!EnsurePixelFormat() || !undo_.At(position)) return;
    const UndoEntry entry = *undo_.At(position);
    if (saveRedo) Push(redo_, entry.Source, {}, &entry);
    Restore(entry);
}

void TLumivexProc::RedoAt(int position) {
    if (!EnsurePixelFormat() || !redo_.At(position)) return;
    const UndoEntry entry = *redo_.At(position);
    Restore(entry);
}

void TLumivexProc::SaveAutoUndo(const QString& caption) {
    if (AutoUndo) SaveUndoWithCaption(caption);
}

void TLumivexProc::PushUndo(TIEUndoSource source, const QString& caption) {
    if (Push(undo_, source, caption) && OnSaveUndo) OnSaveUndo(source);
}

// False when the request is turned down, and for a picture without pixels, so that nobody counts a step that an undo
// could not take back. It counts as met when the view holds nothing of that source.
bool TLumivexProc::Push(UndoStack& stack, TIEUndoSource source, const QString& caption, const UndoEntry* restoring) {
    if (UndoLimit <= 0 || (source == ieusImage && !EnsurePixelFormat())) return false;
    auto entry = Capture(source, restoring);
    if (entry) {
        entry->Caption = caption;
        stack.Push(std::move(*entry), UndoLimit);
    }
    return entry || source != ieusImage;
}

// A redo entry is made of what restoring the undo entry overwrites, which need not be the current layer's. A picture
// of a single row or column is kept too: an undo after the operation that follows must take back that operation.
std::optional<UndoEntry> TLumivexProc::Capture(TIEUndoSource source, const UndoEntry* restoring) {
    ImageHost* view = GetAttachedLumivex();
    if (source == ieusImage) {
        const int layer = restoring ? restoring->Image->UndoLayerIndex : view ? view->GetUndoLayerIndex() : -1;
        const TIEBitmap& picture = ImageOfLayer(layer);
        if (picture.IsEmpty()) return std::nullopt;
        return UndoEntry{.Source = source, .Image = CopyForUndo(picture, layer)};
    }
    if (!view || source < ieusSelection || source > ieusProject) return std::nullopt;
    auto snapshot = view->TakeSnapshot(source, restoring ? restoring->HostState.get() : nullptr);
    if (!snapshot) return std::nullopt;
    return UndoEntry{.Source = source, .HostState = std::make_shared<HostSnapshot>(std::move(*snapshot))};
}

void TLumivexProc::Restore(const UndoEntry& entry) {
    ImageHost* view = GetAttachedLumivex();
    if (entry.Source != ieusImage) {
        if (view) view->RestoreSnapshot(entry.Source, *entry.HostState);
        return;
    }
    ImageOfLayer(entry.Image->UndoLayerIndex).Assign(*entry.Image);
    Update();
}

// The picture that an image entry of that layer index belongs to.
TIEBitmap& TLumivexProc::ImageOfLayer(int layer) {
    ImageHost* view = GetAttachedLumivex();
    TIEBitmap* layerBitmap = view && layer >= 0 ? view->GetUndoLayerBitmap(layer) : nullptr;
    return layerBitmap ? *layerBitmap : *GetBitmap();
}

}  // namespace qm

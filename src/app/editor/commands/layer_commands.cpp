#include "app/editor/commands/layer_commands.h"

#include <algorithm>

#include "platform/scoped.h"

namespace qm {
namespace {

constexpr double kBlurRadius = 5.0;
constexpr int kPixelateSize = 2;
constexpr double kShadowRadius = 5.0;
constexpr int kShadowOffset = 4;
constexpr int kShadowIntensity = 100;

}  // namespace

// One undo step, whatever turns: the objects alone, or the layer's picture alone, or, where the objects turn
// together with the layer, the whole project.
void LayerCommands::RotateSelection(double angle) {
    const bool objects = editor_.HasSelectedObjects();
    const bool layer = editor_.IsLayerCurrent();
    if (!objects && !layer) return editor_.Warn("Please select a layer or object first.");
    TLumivexProc& proc = editor_.LumivexProc;
    proc.SaveUndo(!layer ? ieusObjects : objects ? ieusProject : LayerRotationUndoSource());
    for (const int hobj : editor_.SelectedObjects()) view_.RotateObject(hobj, ierObject, angle);
    if (layer) RotateLayer(angle);
    editor_.MarkModified(Redraw::Document);
}

// Stretched layers are resampled first, which the current picture alone could not undo.
TIEUndoSource LayerCommands::LayerRotationUndoSource() const {
    return std::ranges::any_of(view_.GetDocument().Layers.All(), &TIELayer::HasDisplaySize) ? ieusProject : ieusImage;
}

void LayerCommands::RotateLayer(double angle) {
    TLumivexProc& proc = editor_.LumivexProc;
    const ScopedValue withoutUndo(proc.AutoUndo, false);
    view_.ApplyLayerSizes(TLumivexView::kAllLayers);
    proc.Rotate(angle, /*antiAlias=*/true, ierBicubic);
}

void LayerCommands::actLevelBringToTopExecute() {
    for (const int hobj : editor_.SelectedObjects()) view_.BringObjectToFront(hobj);
    MoveLayerTo(view_.GetLayerCount() - 1);
}

void LayerCommands::actLevelSendToBackExecute() {
    for (const int hobj : editor_.SelectedObjects()) view_.SendObjectToBack(hobj);
    MoveLayerTo(1);
}

// The undo steps of pictures name their layer by its index, so a change of that must be a step too.
void LayerCommands::MoveLayerTo(int index) {
    if (editor_.HasSelectedObjects()) editor_.MarkModified(Redraw::None);
    if (!editor_.IsLayerCurrent() || view_.GetCurrentLayerIndex() == index) return;
    editor_.LumivexProc.SaveUndo(ieusProject);
    view_.MoveLayer(view_.GetCurrentLayerIndex(), index);
    editor_.MarkModified(Redraw::Document);
}

void LayerCommands::mnRestoreLayerSizeClick() {
    TIELayer& layer = view_.GetCurrentLayer();
    layer.Width = 0;
    layer.Height = 0;
    editor_.MarkModified(Redraw::Document);
}

void LayerCommands::ApplyEffect(Effect effect) {
    if (effect != Effect::DropShadow && !EnsureAreaSelected()) return editor_.Warn("Please select an area first");
    const WaitCursor busy;
    TLumivexProc& proc = editor_.LumivexProc;
    switch (effect) {
        case Effect::Blur: proc.Blur(kBlurRadius); break;
        case Effect::Pixelate: proc.Minimum(kPixelateSize); break;
        case Effect::DropShadow:
            proc.AddSoftShadow(kShadowRadius, kShadowOffset, kShadowOffset, /*adaptSize=*/true, clBlack,
                               kShadowIntensity);
            break;
    }
    editor_.MarkModified(Redraw::Document);
}

bool LayerCommands::EnsureAreaSelected() {
    if (view_.HasSelection()) return true;
    const ScopedValue inBitmapPixels(view_.SelectionBase, iesbBitmap);
    view_.Select(0, 0, view_.GetIEBitmap()->GetWidth(), view_.GetIEBitmap()->GetHeight());
    return view_.HasSelection();
}

}  // namespace qm

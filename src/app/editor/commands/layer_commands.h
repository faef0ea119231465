// Rotation, drawing order and effects, for the current layer and, where they apply, the selected objects.
#pragma once

#include "app/editor/editor.h"

namespace qm {

class LayerCommands {
public:
    explicit LayerCommands(Editor& editor) : editor_(editor), view_(editor.LumivexVect) {}

    // Counter-clockwise, in degrees.
    void RotateSelection(double angle);
    void actLevelBringToTopExecute();
    void actLevelSendToBackExecute();
    void mnRestoreLayerSizeClick();
    // The two filters work on the selected area, and select the whole layer when there is none.
    void ApplyEffect(Effect effect);

private:
    TIEUndoSource LayerRotationUndoSource() const;
    // After the undo entry.
    void RotateLayer(double angle);
    void MoveLayerTo(int index);
    bool EnsureAreaSelected();

    Editor& editor_;
    TLumivexVect& view_;
};

}  // namespace qm

// What the mouse does on the canvas with each tool. A drawing tool prepares the template object and the view's mouse
// mode; the view then makes the object from the drag.
#pragma once

#include "app/editor/editor.h"
#include "app/editor/tools/property_controls.h"
#include "app/settings/settings.h"

namespace qm {

class AnnotationTools {
public:
    AnnotationTools(Editor& editor, PropertyControls& properties, const Settings& settings);

    // Also presses its button.
    void SelectTool(Tool tool);

    // The view's events.
    void LumivexVectMouseDown(const PointerEvent& event);
    void LumivexVectNewObject(int hobj);

private:
    void UseViewTool(TIEMouseInteract interaction, TCursor cursor);
    void UseShapeTool(TIEVMouseInteractItem mode, TBrushStyle brush);
    void UseLineTool(TIEShape begin, TIEShape end);
    void UseHighlightTool();
    void UseTextTool();
    void UseBalloonTool();
    void SetVectorMode(TIEVMouseInteractItem mode);

    void PickColor(QPoint point);
    void Fill(QPoint point);
    void FillSelectedArea();
    void SelectWhatIsAt(QPoint point);
    bool IsOnObjectGrip(QPoint point) const;

    Editor& editor_;
    TLumivexVect& view_;
    PropertyControls& properties_;
    const Settings& settings_;
};

}  // namespace qm

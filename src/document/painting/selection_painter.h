// Shows a selection in a viewport: marching ants, grips, and the shading of what is or is not selected.
#pragma once

#include <functional>

#include "document/layers/layer.h"
#include "document/selection/area_selection.h"
#include "document/viewport/viewport.h"
#include "platform/graphics/canvas.h"

namespace qm {

struct SelectionLook {
    TColor GripPenColor = clBlack;
    TColor GripBrushColor = 0xBAFFFF;
    TBrushStyle GripBrushStyle = bsSolid;
    int GripSize = 5;  // the radius, in client pixels
    bool SideGrips = true;

    int MarkOuterIntensity = -1;  // 0 to 255; -1 greys every other pixel
    TColor MarkOuterColor = clWhite;
};

// Lives for one paint. `layer` is the current one, with its placement up to date.
class SelectionPainter {
public:
    SelectionPainter(TCanvas& canvas, const Viewport& viewport, const TIELayer& layer)
        : canvas_(canvas), viewport_(viewport), layer_(layer) {}

    // Called after each side of a polygon with its number and its starting point.
    std::function<void(int side, QPoint point)> AfterSide;

    // The polygons' bounding box in client pixels.
    TRect ClientBox(const TIESelPolygon& polygon) const;

    // For a rectangle.
    void DrawGrips(const TIESelPolygon& polygon, const SelectionLook& look);
    // With `lastIsOpen` the last polygon does not return to its first point.
    void DrawPolygons(const TIESelPolygon& polygon, bool lastIsOpen);
    void DrawMaskOutline(const AreaSelection& selection, int phase);
    // The inverting line from the last point to the pointer.
    void DrawRubberLine(const TIESelPolygon& polygon, QPoint pointer);

    // For iesoFilled and iesoMarkOuter. The canvas is a 24-bit bitmap's.
    void Shade(const TIEMask& mask, TIESelectionOptions options, const SelectionLook& look);

private:
    QPoint ToClient(QPoint point) const;
    void DrawSide(const TIESelPolygon& polygon, QPoint from, QPoint to, int side);

    TCanvas& canvas_;
    const Viewport& viewport_;
    const TIELayer& layer_;
    std::int64_t dashCounter_ = 0;
};

}  // namespace qm

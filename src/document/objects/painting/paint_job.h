// What the painters of the single kinds share: the options of a drawing, and one object on its way to a canvas.
#pragma once

#include <functional>

#include "document/objects/measures.h"
#include "document/objects/object_mapping.h"
#include "document/objects/object_record.h"
#include "imagecore/canvas/antialiased_canvas.h"
#include "imagecore/resample/resample_filter.h"

namespace qm {

// `destRect` holds the object's corners, unordered. In the pass with `drawingAlpha` the destination is an 8-bit plane
// of coverage, and the object's colours are the grey of its transparency.
using TIEDrawObjectEvent =
    std::function<void(int hobj, TBitmap& destination, const TRect& destRect, bool drawingAlpha, bool& handled)>;

struct ObjectPaintOptions {
    ObjectMapping Mapping;
    MeasureScale Measures;
    bool Antialias = true;
    bool Dragging = false;     // speed comes first: no smoothing, shadows or transparent text
    bool Supersample = false;  // where the canvas cannot smooth: draw at twice the size and reduce
    TResampleFilter BitmapResampleFilter = rfNone;
    int EditedText = -1;  // the object whose text an editor shows
    TIEDrawObjectEvent OnBeforeDrawObject;
    TIEDrawObjectEvent OnAfterDrawObject;
    TIEOnPresentMeasure OnPresentMeasure;
};

struct PaintJob {
    TIECanvas& Canvas;
    const TIEVObjRecord& Object;
    const ObjectPaintOptions& Options;
    TRect Corners;      // in the target; both belong to the object
    TRect DrawnRect{};  // grown by what is drawn

    QPoint Start() const { return {Corners.Left, Corners.Top}; }
    QPoint End() const { return {Corners.Right, Corners.Bottom}; }
    // The corners as the canvas takes a box.
    TRect Box() const { return {Corners.Left, Corners.Top, Corners.Right + 1, Corners.Bottom + 1}; }
    double ZoomX() const { return Options.Mapping.ZoomX(); }
    double ZoomY() const { return Options.Mapping.ZoomY(); }

    void Cover(const TRect& rect) { DrawnRect = DrawnRect.United(rect.Ordered()); }
    void Cover(QPoint point, int reach = 0) { Cover(TRect::Sized(point.x(), point.y(), 0, 0).Inflated(reach, reach)); }
    void DrawLine(QPoint from, QPoint to) {
        Canvas.DrawLine(from.x(), from.y(), to.x(), to.y());
        Cover({from.x(), from.y(), to.x(), to.y()});
    }
};

// An offset that came out of floating-point arithmetic, truncated.
QPoint TruncOffset(QPointF offset);
// The unit vector from one point toward another; upward when they coincide.
QPointF Direction(QPoint from, QPoint to);
// A direction turned counter-clockwise by a right angle.
constexpr QPointF Normal(QPointF direction) {
    return {direction.y(), -direction.x()};
}

}  // namespace qm

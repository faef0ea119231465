// Draws annotation objects over a picture, with their shadows, highlighting and transparency.
#pragma once

#include <span>
#include <unordered_map>

#include "document/objects/object_store.h"
#include "document/objects/painting/object_painter.h"
#include "imagecore/bitmap/bitmap.h"

namespace qm {

class ObjectLayer {
public:
    // One object, or with iehAll each from the bottom up, onto a 24-bit bitmap.
    void DrawObjectsToBitmap(ObjectStore& objects, int hobj, TBitmap& destination, const ObjectPaintOptions& options);
    // The same onto a picture of any format, which keeps its format and its alpha channel.
    void DrawObjectsToImage(ObjectStore& objects, int hobj, TIEBitmap& image, const ObjectPaintOptions& options);

    int DrawnObjectCount = 0;  // grows with every drawing of an object

private:
    bool Draw(ObjectStore& objects, int hobj, const PaintTarget& target, const ObjectPaintOptions& options);
    void DrawThroughBuffer(ObjectStore& objects, int hobj, TBitmap& destination, const ObjectPaintOptions& options);
    // Of the given size, and answers its bounds.
    TRect ResizeBuffer(QSize size);
    void PrepareBuffer(const TIEVObjRecord& object, TBitmap& destination, const ObjectMapping& mapping,
                       const TRect& area);
    void DrawAlphaPass(ObjectStore& objects, int hobj, const ObjectPaintOptions& options);
    void MergeBuffer(const TIEVObjRecord& object, TBitmap& destination, int factor);
    // Where the object is likely to draw, and to be merged from, within `bounds`.
    TRect ExpectedArea(int hobj, const TIEVObjRecord& object, const ObjectPaintOptions& options,
                       const TRect& bounds) const;
    void RememberDrawing(int hobj, const TIEVObjRecord& object, const ObjectPaintOptions& options);

    // Where an object drew the last time through the buffer, its corners, the zoom, and what it was then.
    struct LastDrawing {
        TRect Drawn;
        TRect Box;
        double ZoomX;
        double ZoomY;
        int Factor;
        MeasureScale Measures;
        TIEVObjRecord Object;  // moved to the origin, without what its drawings leave in it
    };

    TIEBitmap objBuffer_;                                // one object at a time, with its coverage in the alpha channel
    std::unordered_map<int, LastDrawing> lastDrawings_;  // by object
};

// Flattens a document's objects into a picture at 100 %, without a view.
void DrawObjectsOntoImage(ObjectStore& objects, TIEBitmap& image, bool antialias = true);

}  // namespace qm

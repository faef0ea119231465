// The grips of selected objects: where they lie, which one is under the mouse, and how they look.
#pragma once

#include <QImage>

#include "document/objects/object_geometry.h"
#include "document/objects/object_mapping.h"
#include "document/objects/object_store.h"

namespace qm {

class TCanvas;

// Positions are in client pixels.
class ObjectGrips {
public:
    int GripSize = 5;  // half the side of a grip
    TPen GripPen;
    TBrush GripBrush{.Color = MakeColor(255, 255, 186)};

    // A picture to draw in place of the circle; it sets GripSize.
    const QImage& GetObjGripImage() const { return image_; }
    void SetObjGripImage(const QImage& image);

protected:
    ~ObjectGrips() = default;

    TIEVGrip FindGripAt(const ObjectStore& objects, const ObjectMapping& mapping, QPoint position) const;
    void DrawSelectionGrips(TCanvas& canvas, const ObjectStore& objects, const ObjectMapping& mapping) const;
    // Of the polyline that is all that is selected.
    static void DrawPolylinePointMarks(TCanvas& canvas, const ObjectStore& objects, const ObjectMapping& mapping);

private:
    bool IsOverGrip(QPoint grip, QPoint position) const;
    TIEVGrip GripOfObject(const ObjectStore& objects, const TIEVObjRecord& object, const ObjectMapping& mapping,
                          QPoint position) const;
    void DrawGrip(TCanvas& canvas, QPoint center) const;

    QImage image_;
};

}  // namespace qm

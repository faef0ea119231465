// Keeps the picture of all objects between the steps of a drag, so that a step draws only what it has touched.
#pragma once

#include "document/objects/painting/object_layer.h"
#include "platform/graphics/platform_bitmap.h"

namespace qm {

class DragFrame {
public:
    // Something other than the selected objects has changed.
    void Invalidate() { valid_ = false; }

    // Draws all objects over the layers that `destination` holds. The options must be those of a drag.
    void Draw(ObjectLayer& layer, ObjectStore& objects, TBitmap& destination, const ObjectPaintOptions& options);

private:
    TBitmap frame_;
    bool valid_ = false;
};

}  // namespace qm

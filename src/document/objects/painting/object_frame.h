// Keeps the picture of all objects over the layers between repaints, so that a repaint draws again only what has
// changed since: the objects that moved or changed, and those that lie under or over where they were or are now.
#pragma once

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "document/objects/painting/object_layer.h"
#include "document/viewport/viewport.h"
#include "platform/graphics/platform_bitmap.h"

namespace qm {

// What an object draws must follow from its record, the view and the options alone, so a handler that draws from
// anything else needs `Invalidate`; objects with a picture are drawn at every repaint, as a picture may change in its
// slot.
class ObjectFrame {
public:
    // Draws everything anew at the next drawing.
    void Invalidate() { valid_ = false; }

    // Draws all objects over the layers that `destination` holds. Objects drawn while dragging are drawn again when
    // the drag ends; the others keep their drawing through a drag.
    void Draw(ObjectLayer& layer, ObjectStore& objects, TBitmap& destination, const ObjectPaintOptions& options);

private:
    // An object as it was last drawn into the frame.
    struct Drawn {
        int Handle;
        TIEVObjRecord Object;
        TRect Footprint;
        bool WhileDragging;
    };
    // What all objects are drawn with.
    struct Setting {
        std::optional<Viewport> View;
        bool ZoomObjectsWidth;
        MeasureScale Measures;
        int EditedText;
        bool operator==(const Setting&) const = default;
    };

    static Setting SettingOf(const ObjectPaintOptions& options);
    void DrawWhole(ObjectLayer& layer, ObjectStore& objects, TBitmap& destination, const ObjectPaintOptions& options);
    // With the objects drawn just now; all of them when null.
    void Remember(const ObjectStore& objects, const ObjectPaintOptions& options,
                  const std::unordered_set<int>* redrawn);
    bool KeepsOrder(const ObjectStore& objects) const;
    bool IsCurrent(const Drawn& drawn, const ObjectStore& objects, const ObjectPaintOptions& options) const;

    TBitmap layers_;  // what the objects were drawn over
    TBitmap frame_;
    std::vector<Drawn> drawn_;                     // in the drawing order
    std::unordered_map<int, std::size_t> places_;  // of each handle in `drawn_`
    Setting setting_{};
    bool valid_ = false;
};

}  // namespace qm

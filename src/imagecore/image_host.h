// What the processing and I/O components need of the view whose picture they work on.
#pragma once

#include <QPoint>
#include <QUuid>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>

#include "platform/bytes.h"
#include "platform/graphics/color.h"

namespace qm {

class TIEBitmap;
class TIEMask;

// What an undo entry captures.
enum TIEUndoSource : std::uint8_t {
    ieusNone,
    ieusImage,           // the working bitmap
    ieusSelection,       // the selection's mask and polygons
    ieusObjects,         // the annotation objects
    ieusLayers,          // every layer's record, without pictures
    ieusLayersAndImage,  // the same, with the picture of the current layer
    ieusProject,         // all layers with their pictures, and the objects
};

// A view's state as an undo entry keeps it. Only the view that made it knows how to read it.
struct HostSnapshot {
    Bytes Stream;
    // For `ieusProject`: what the layers stream leaves out of the layers, such as their identities, by which older
    // entries find them, and their turns.
    Bytes LayerRecords;
    // For `ieusLayersAndImage`: the layer whose picture it holds.
    QUuid PictureLayer;
};

struct HostSelection {
    TIEMask* Mask = nullptr;  // null in a view that cannot select
    bool Selected = false;
    std::span<const QPoint> Polygon;
};

// Tells a subscriber that the view shows another bitmap object now, or that the view is going away.
using TIEBitmapChangeEvent = std::function<void(bool destroying)>;

// Names one subscription.
enum class BitmapChangeEntry : std::uint64_t { None };

class ImageHost {
public:
    ImageHost() = default;
    ImageHost(const ImageHost&) = delete;
    ImageHost& operator=(const ImageHost&) = delete;
    virtual ~ImageHost();

    // The picture shown: in a view with layers, that of the current layer.
    virtual TIEBitmap* GetIEBitmap() = 0;

    virtual TColor GetBackground() const = 0;
    virtual void SetBackground(TColor color) = 0;

    virtual int GetDpiX() const = 0;
    virtual int GetDpiY() const = 0;
    // Does not repaint.
    virtual void SetDPI(int dpiX, int dpiY) = 0;

    // Brings the view up to date with its bitmap.
    virtual void Update() = 0;
    // Announces that the pixels were changed.
    virtual void ImageChange() {}

    // Queues `work` for the view's thread; it is dropped if the view dies first. Callable from any thread.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the overrides keep the work, so it is passed by value.
    virtual void RunOnUiThread(std::function<void()> work) { work(); }

    // Whether the view sits in a window, so that there is a user to tell.
    virtual bool HasParentControl() const { return true; }

    virtual HostSelection GetHostSelection() { return {}; }

    // -1 in a view without layers.
    virtual int GetUndoLayerIndex() const { return -1; }
    // The picture of layer `index`, or of the last layer when fewer are left; null in a view without layers.
    virtual TIEBitmap* GetUndoLayerBitmap(int /*index*/) { return nullptr; }

    // For the sources from `ieusSelection` on; nothing when the view does not hold that kind of state. When `restoring`
    // is given, the snapshot holds what restoring that one would overwrite, which is what a redo entry needs: for
    // `ieusLayersAndImage` the picture of the layer that it names rather than that of the current layer.
    virtual std::optional<HostSnapshot> TakeSnapshot(TIEUndoSource /*source*/, const HostSnapshot* /*restoring*/) {
        return std::nullopt;
    }
    virtual void RestoreSnapshot(TIEUndoSource /*source*/, const HostSnapshot& /*snapshot*/) {}

    BitmapChangeEntry AddBitmapChangeEvent(TIEBitmapChangeEvent event);
    // An entry that is not subscribed is ignored.
    void RemoveBitmapChangeEvent(BitmapChangeEntry entry);
    virtual void CallBitmapChangeEvents();

protected:
    // Tells the subscribers, oldest first, that the view is going away, and drops them. The destructor does this
    // too; a view calls it earlier when its subscribers must let go before its own members die.
    void ReleaseSubscribers();

private:
    std::map<BitmapChangeEntry, TIEBitmapChangeEvent> bitmapChangeEvents_;
    std::uint64_t entriesIssued_ = 0;
};

}  // namespace qm

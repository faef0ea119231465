// What a view shows and a project stores. It needs no widget, so any thread may work on one of its own.
#pragma once

#include <optional>

#include "document/layers/layer_stack.h"
#include "document/objects/object_store.h"
#include "document/selection/area_selection.h"
#include "imagecore/image_host.h"

namespace qm {

class Document {
public:
    Document();

    LayerStack Layers;
    AreaSelection Selection;
    ObjectStore Objects;
    TColor Background = clBtnFace;

    // A new document with this one's settings, to load into before anything of this one is given up.
    Document EmptyCopy() const;

    // The picture being edited, which is the current layer's.
    TIEBitmap& GetImage() { return Layers.Current().GetBitmap(); }
    const TIEBitmap& GetImage() const { return Layers.Current().GetBitmap(); }
    QSize GetCanvasSize() const;

    // Brings what depends on the bitmaps' sizes in step with them: the other layers, the alpha and the selection.
    void SyncLayers();

    // As on the stack, but the selection keeps its place on the canvas when another layer becomes current.
    void SetCurrentLayer(int index);
    void RemoveLayer(int index);
    // Puts a cleared layer of the current image's size and format on top, and answers its index.
    int AddLayer();
    // Leaves the canvas alone, cleared and with its first properties.
    void ClearLayers();
    // Takes the place of all layers; the selection is carried over.
    void ReplaceLayers(LayerStack layers);

    // Fills the current image with the background and drops its alpha.
    void Clear();

    // For the sources from ieusSelection on, the objects aside. With `restoring`, what restoring it would overwrite.
    std::optional<HostSnapshot> TakeSnapshot(TIEUndoSource source, const HostSnapshot* restoring = nullptr);
    void RestoreSnapshot(TIEUndoSource source, const HostSnapshot& snapshot);

    // The identities, bottom first.
    std::vector<QUuid> GetLayerGuids() const;
    // The layers' records, bottom first and without pictures. They hold what the layers stream does not: the
    // identities, by which older undo entries find their layers, and the turns.
    Bytes SaveLayerRecords() const;
    // Gives each layer the record of its place.
    void LoadLayerRecords(const Bytes& records);
};

// Lets the selection keep its place on the canvas if, at the end of the scope, another layer is current.
class [[nodiscard]] SelectionCarrier {
public:
    explicit SelectionCarrier(Document& document);
    SelectionCarrier(const SelectionCarrier&) = delete;
    SelectionCarrier& operator=(const SelectionCarrier&) = delete;
    ~SelectionCarrier();

private:
    Document& document_;
    QUuid layer_;
    QPoint position_;
};

}  // namespace qm

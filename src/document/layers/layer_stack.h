// The layers of a document from the canvas upward, one of which is current.
#pragma once

#include <memory>
#include <ranges>
#include <vector>

#include "document/layers/layer.h"

namespace qm {

// Never empty. A layer keeps its address until it is removed. Operations ignore indexes outside the stack.
class LayerStack {
public:
    // One locked canvas of 1 x 1 pixels.
    LayerStack();

    bool SkipUnselectableLayers = true;  // when one is made current or picked
    bool LayersSync = false;             // all bitmaps are kept at the size of the largest

    int GetCount() const { return static_cast<int>(layers_.size()); }
    bool Contains(int index) const { return index >= 0 && index < GetCount(); }

    // These throw Exception for an index outside the stack.
    TIELayer& operator[](int index);
    const TIELayer& operator[](int index) const;

    TIELayer& Canvas() { return *layers_.front(); }
    const TIELayer& Canvas() const { return *layers_.front(); }
    TIELayer& Current() { return *layers_[current_]; }
    const TIELayer& Current() const { return *layers_[current_]; }

    // For range-based loops, bottom first.
    auto All() {
        return layers_ | std::views::transform([](const auto& layer) -> TIELayer& { return *layer; });
    }
    auto All() const {
        return layers_ | std::views::transform([](const auto& layer) -> const TIELayer& { return *layer; });
    }

    int GetCurrentIndex() const { return current_; }
    // Steps down to the first layer that may be selected.
    void SetCurrentIndex(int index);

    // Puts a layer on top and makes it current. Answers its index.
    int Add(std::unique_ptr<TIELayer> layer);
    // A layer takes its masks along. Nothing is removed when no layer would remain.
    void Remove(int index);
    // A layer takes its masks along, and a mask its layer.
    void Move(int from, int to);
    void KeepOnlyCanvas();

    // The mask of a layer, which is the layer above it; null when that is no mask.
    TIELayer* MaskOf(int index);
    // Null when no layer has that identity.
    TIELayer* Find(const QUuid& guid);

    // With LayersSync, grows every bitmap to the largest size; new area is transparent and of that colour.
    void Synchronise(TColor background);

private:
    // The index of the last of the masks that stand on a layer, or its own when it has none.
    int TopOfMasks(int index);
    int IndexOf(const TIELayer* layer) const;

    std::vector<std::unique_ptr<TIELayer>> layers_;
    int current_ = 0;
};

}  // namespace qm

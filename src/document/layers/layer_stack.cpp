#include "document/layers/layer_stack.h"

#include <algorithm>
#include <utility>

#include "platform/errors.h"

namespace qm {

LayerStack::LayerStack() {
    Add(std::make_unique<TIELayer>(std::make_unique<TIEBitmap>(1, 1, ie24RGB)));
    Canvas().VisibleBox = false;
    Canvas().Locked = true;
}

TIELayer& LayerStack::operator[](int index) {
    return const_cast<TIELayer&>(std::as_const(*this)[index]);
}

const TIELayer& LayerStack::operator[](int index) const {
    if (!Contains(index)) throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *layers_[index];
}

void LayerStack::SetCurrentIndex(int index) {
    if (!Contains(index)) return;
    while (SkipUnselectableLayers && index > 0 && !layers_[index]->Selectable) --index;
    current_ = index;
}

int LayerStack::Add(std::unique_ptr<TIELayer> layer) {
    layers_.push_back(std::move(layer));
    current_ = GetCount() - 1;
    return current_;
}

void LayerStack::Remove(int index) {
    if (!Contains(index)) return;
    const int count = TopOfMasks(index) - index + 1;
    if (count == GetCount()) return;

    layers_.erase(layers_.begin() + index, layers_.begin() + index + count);
    if (current_ >= index + count) {
        current_ -= count;
    } else if (current_ >= index) {
        SetCurrentIndex(std::min(index, GetCount() - 1));
    }
}

// A layer never comes to rest between another and its mask.
void LayerStack::Move(int from, int to) {
    if (!Contains(from) || !Contains(to) || from == to) return;
    // A mask takes its layer along by the same step.
    if (from > 0 && layers_[from]->IsMask) return Move(from - 1, std::max(to - 1, 0));
    const TIELayer* current = &Current();
    const int count = TopOfMasks(from) - from + 1;
    const auto at = [this](int index) { return layers_.begin() + index; };
    if (to < from) {
        while (to > 0 && layers_[to]->IsMask) --to;  // below the layer that it belongs to
        std::rotate(at(to), at(from), at(from + count));
    } else {
        // The layers up to `to` end below the moved one; a step onto its own mask means one further, and a layer that
        // is passed takes its masks along.
        const int passed = TopOfMasks(std::min(std::max(to, from + count), GetCount() - 1));
        std::rotate(at(from), at(from + count), at(passed + 1));
    }
    current_ = IndexOf(current);
}

void LayerStack::KeepOnlyCanvas() {
    layers_.resize(1);
    current_ = 0;
}

TIELayer* LayerStack::MaskOf(int index) {
    const bool masked = index >= 0 && Contains(index + 1) && layers_[index + 1]->IsMask;
    return masked ? layers_[index + 1].get() : nullptr;
}

TIELayer* LayerStack::Find(const QUuid& guid) {
    const auto found = std::ranges::find(layers_, guid, [](const auto& layer) { return layer->GUID; });
    return found == layers_.end() ? nullptr : found->get();
}

void LayerStack::Synchronise(TColor background) {
    if (!LayersSync || GetCount() < 2) return;
    QSize largest(0, 0);
    for (const TIELayer& layer : All()) largest = largest.expandedTo(layer.GetBitmap().GetSize());
    for (TIELayer& layer : All()) {
        TIEBitmap& bitmap = layer.GetBitmap();
        if (bitmap.GetSize() == largest || bitmap.IsEmpty()) continue;
        bitmap.GetAlphaChannel();
        bitmap.ResizeCanvas(largest.width(), largest.height(), ColorToRGB(background), 0);
        bitmap.GetAlphaChannel()->Full = false;
    }
}

// A mask may have a mask of its own: a layer goes with all that stand on it.
int LayerStack::TopOfMasks(int index) {
    while (MaskOf(index)) ++index;
    return index;
}

int LayerStack::IndexOf(const TIELayer* layer) const {
    return static_cast<int>(std::ranges::find(layers_, layer, &std::unique_ptr<TIELayer>::get) - layers_.begin());
}

}  // namespace qm

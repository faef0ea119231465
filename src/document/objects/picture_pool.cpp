#include "document/objects/picture_pool.h"

#include <algorithm>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/bitmap_equality.h"

namespace qm {

std::shared_ptr<TIEBitmap> PicturePool::Share(int slot) const {
    return slot >= 0 && slot < Count() ? slots_[slot].Picture : nullptr;
}

int PicturePool::FindPoolBitmap(const TIEBitmap& picture) const {
    for (int slot = Count() - 1; slot >= 0; --slot) {
        const TIEBitmap* held = GetPoolBitmap(slot);
        // Equal rows show equal pictures only in the same format and through the same palette.
        if (held && held->GetPixelFormat() == picture.GetPixelFormat() &&
            std::ranges::equal(held->GetPalette(), picture.GetPalette()) && IEBitmapsEqual(*held, picture)) {
            return slot;
        }
    }
    return kNoSlot;
}

int PicturePool::Add(std::shared_ptr<TIEBitmap> picture) {
    const int slot = AllocPoolSlot();
    slots_[slot] = {std::move(picture), 1};
    return slot;
}

void PicturePool::ReleasePoolSlot(int slot) {
    if (slot >= 0 && --slots_.at(slot).Uses <= 0) slots_[slot] = {};
}

std::vector<int> PicturePool::Compact() {
    std::vector<int> newSlots;
    newSlots.reserve(slots_.size());
    int next = 0;
    for (const Slot& slot : slots_) newSlots.push_back(slot.Uses > 0 ? next++ : kNoSlot);
    std::erase_if(slots_, [](const Slot& slot) { return slot.Uses <= 0; });
    return newSlots;
}

int PicturePool::AllocPoolSlot() {
    const auto slot = std::ranges::find(slots_, nullptr, &Slot::Picture) - slots_.begin();
    if (slot == Count()) slots_.emplace_back();
    return static_cast<int>(slot);
}

}  // namespace qm

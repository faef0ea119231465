// The pictures of bitmap objects and memo backgrounds, shared between objects by slot number and use count.
#pragma once

#include <memory>
#include <vector>

namespace qm {

class TIEBitmap;

class PicturePool {
public:
    static constexpr int kNoSlot = -1;

    int Count() const { return static_cast<int>(slots_.size()); }
    int UseCount(int slot) const { return slots_.at(slot).Uses; }

    // Null for kNoSlot, for a slot outside the pool and for an empty one.
    TIEBitmap* GetPoolBitmap(int slot) const { return Share(slot).get(); }
    // The same, for whoever needs the picture to outlast its slot.
    std::shared_ptr<TIEBitmap> Share(int slot) const;
    // The highest slot that holds an equal picture, or kNoSlot.
    int FindPoolBitmap(const TIEBitmap& picture) const;

    // Puts a picture into the first empty slot, with one use.
    int Add(std::shared_ptr<TIEBitmap> picture);
    // Appends a slot that nothing uses yet; a null picture leaves it empty.
    void Append(std::shared_ptr<TIEBitmap> picture) { slots_.push_back({std::move(picture), 0}); }
    void AddUse(int slot) { ++slots_.at(slot).Uses; }
    // Gives up one use; the last one empties the slot.
    void ReleasePoolSlot(int slot);

    // Drops the slots that nothing uses. Returns the new number of each old slot.
    std::vector<int> Compact();

private:
    struct Slot {
        std::shared_ptr<TIEBitmap> Picture;
        int Uses = 0;
    };

    int AllocPoolSlot();

    std::vector<Slot> slots_;
};

}  // namespace qm

// Growable lists of plain items that remember whether they were changed.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

namespace qm {

template <typename Item>
class TIEList {
public:
    static constexpr int ItemSize = sizeof(Item);

    int GetCount() const { return static_cast<int>(items_.size()); }
    int GetCapacity() const { return static_cast<int>(items_.capacity()); }
    // Since the last Clear.
    bool IsModified() const { return modified_; }

    // Not range-checked.
    Item& operator[](int index) { return items_[index]; }
    const Item& operator[](int index) const { return items_[index]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // The storage at least doubles when it grows, and does not shrink here.
    void SetCount(int count) {
        if (count > GetCapacity()) items_.reserve(std::max<std::size_t>(2 * items_.capacity(), count));
        items_.resize(std::max(count, 0));
        modified_ = true;
    }

    // Answers the new item's index.
    int AddItem(Item item) {
        SetCount(GetCount() + 1);
        items_.back() = item;
        return GetCount() - 1;
    }

    // An index outside the list is ignored.
    void Delete(int index) {
        if (index < 0 || index >= GetCount()) return;
        items_.erase(items_.begin() + index);
        items_.shrink_to_fit();
        modified_ = true;
    }

    void Clear() { *this = {}; }

    void Assign(const TIEList* other) {
        if (other) *this = TIEList(*other);
    }

private:
    std::vector<Item> items_;
    bool modified_ = false;
};

template <typename Record>
using TIERecordList = TIEList<Record>;

// A list of numbers with four more for its owner's use, such as the range and step of a device setting.
template <typename Number>
class NumberList : public TIEList<Number> {
public:
    std::array<Number, 4> Extra = {};

    void Clear() { *this = {}; }

    void Assign(const NumberList* other) {
        if (other) *this = NumberList(*other);
    }
};

using TIEDoubleList = NumberList<double>;
using TIEIntegerList = NumberList<int>;

}  // namespace qm

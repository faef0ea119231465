// A set of 32-bit keys, such as colours, whose low bits are spread well enough to serve as the hash.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qm {

class THash1 {
public:
    // With 2 ^ bits buckets.
    explicit THash1(int bits) : buckets_(std::size_t{1} << bits) {}

    int GetItemCount() const { return itemCount_; }
    std::size_t BucketOf(std::uint32_t key) const { return key & (buckets_.size() - 1); }

    // True when the key was new.
    bool Add(std::uint32_t key) {
        std::vector<std::uint32_t>& chain = buckets_[BucketOf(key)];
        if (std::ranges::find(chain, key) != chain.end()) return false;
        chain.push_back(key);
        ++itemCount_;
        return true;
    }

private:
    std::vector<std::vector<std::uint32_t>> buckets_;
    int itemCount_ = 0;
};

}  // namespace qm

// Sorts items that are known only by their indexes.
#pragma once

#include <functional>

namespace qm {

// Negative, zero or positive as item i belongs before, beside or after item j.
using IndexCompare = std::function<int(int i, int j)>;
using IndexExchange = std::function<void(int i, int j)>;

// Not stable. The middle item is the pivot, which settles the order in which equal items end up.
void IEQuickSort(int count, const IndexCompare& compare, const IndexExchange& exchange);
void IEQuickSortRange(int low, int high, const IndexCompare& compare, const IndexExchange& exchange);

}  // namespace qm

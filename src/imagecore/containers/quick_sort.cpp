#include "imagecore/containers/quick_sort.h"

namespace qm {
namespace {

// Both ends included.
struct Range {
    int Low;
    int High;
    int Length() const { return High - Low + 1; }
};

struct Halves {
    Range Left;
    Range Right;
};

Halves Partition(Range range, const IndexCompare& compare, const IndexExchange& exchange) {
    int i = range.Low;
    int j = range.High;
    int pivot = i + (j - i) / 2;
    while (i <= j) {
        // The bounds matter only to a comparison that contradicts itself.
        while (i < range.High && compare(i, pivot) < 0) ++i;
        while (j > range.Low && compare(j, pivot) > 0) --j;
        if (i > j) break;
        if (pivot == i) {
            pivot = j;
        } else if (pivot == j) {
            pivot = i;
        }
        exchange(i++, j--);
    }
    return {{range.Low, j}, {i, range.High}};
}

}  // namespace

void IEQuickSort(int count, const IndexCompare& compare, const IndexExchange& exchange) {
    if (count > 0) IEQuickSortRange(0, count - 1, compare, exchange);
}

void IEQuickSortRange(int low, int high, const IndexCompare& compare, const IndexExchange& exchange) {
    // Recursing into the shorter half keeps the stack shallow whatever order a file presents.
    for (Range rest{low, high}; rest.Low < rest.High;) {
        const auto [left, right] = Partition(rest, compare, exchange);
        const bool leftIsShorter = left.Length() <= right.Length();
        const Range shorter = leftIsShorter ? left : right;
        IEQuickSortRange(shorter.Low, shorter.High, compare, exchange);
        rest = leftIsShorter ? right : left;
    }
}

}  // namespace qm

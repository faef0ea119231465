// The vector loop of the blur's inner loop, written once over a trait of one vector width. Each file that instantiates
// it is built for that width's instruction set alone, and called only where the processor has it; so the loop calls
// nothing but the trait and the processor's intrinsics, whose code cannot end up in another file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace qm {

// Two distances, whose sums of samples make one 16-bit pair for one multiply-add. A distance past the last one pairs
// with the centre at weight 0, and the centre's other side is zero.
struct DistancePair {
    const std::uint8_t* Before[2];
    const std::uint8_t* After[2];
    int Weights;  // the second distance's weight in the upper 16 bits
};

// Both need at least one vector of `size` bytes. The first pair is the centre's.
void SumVectorsAvx2(const DistancePair* pairs, std::size_t count, std::uint8_t* dest, std::size_t size);
void SumVectorsAvx512(const DistancePair* pairs, std::size_t count, std::uint8_t* dest, std::size_t size);

// Four vectors of 32-bit sums: for each 128-bit lane, those of its bytes 0 to 3, 4 to 7, 8 to 11 and 12 to 15. Kept
// as named values rather than an array, which GCC would keep in memory.
template <class Width>
struct LaneSums {
    typename Width::Vector Quarter0, Quarter1, Quarter2, Quarter3;
};

// Adds two distances' samples, weighed, to the sums of one vector of bytes. The four runs' bytes are interleaved, so
// that each 32-bit lane holds the two samples of either distance; a multiply-add by ones adds up each distance's
// samples, and one more weighs both sums. The unpacking works on each 128-bit lane alone, so the packing at the end
// puts the bytes back in order.
template <class Width>
[[gnu::always_inline]] inline void AddPair(LaneSums<Width>& sums, typename Width::Vector a, typename Width::Vector b,
                                           typename Width::Vector c, typename Width::Vector e,
                                           typename Width::Vector multiplier) {
    const auto firstLow = Width::UnpackLow8(a, b);
    const auto firstHigh = Width::UnpackHigh8(a, b);
    const auto secondLow = Width::UnpackLow8(c, e);
    const auto secondHigh = Width::UnpackHigh8(c, e);
    sums.Quarter0 = Width::Weigh(sums.Quarter0, Width::UnpackLow16(firstLow, secondLow), multiplier);
    sums.Quarter1 = Width::Weigh(sums.Quarter1, Width::UnpackHigh16(firstLow, secondLow), multiplier);
    sums.Quarter2 = Width::Weigh(sums.Quarter2, Width::UnpackLow16(firstHigh, secondHigh), multiplier);
    sums.Quarter3 = Width::Weigh(sums.Quarter3, Width::UnpackHigh16(firstHigh, secondHigh), multiplier);
}

template <class Width>
[[gnu::always_inline]] inline void StoreSums(std::uint8_t* dest, const LaneSums<Width>& sums) {
    Width::Store(dest, Width::Pack(Width::Quotient(sums.Quarter0), Width::Quotient(sums.Quarter1),
                                   Width::Quotient(sums.Quarter2), Width::Quotient(sums.Quarter3)));
}

// Adds one pair of distances to the sums of the vector at `offset` and, where `Both`, to those of the one after it.
template <class Width, bool Both>
[[gnu::always_inline]] inline void AddPairAt(LaneSums<Width>& sums, LaneSums<Width>& nextSums, const DistancePair& pair,
                                             bool isCentre, std::size_t offset) {
    constexpr std::size_t kNext = Width::kBytes;
    const typename Width::Vector multiplier = Width::Broadcast(pair.Weights);
    AddPair(sums, Width::Load(pair.Before[0] + offset), isCentre ? Width::Zero() : Width::Load(pair.After[0] + offset),
            Width::Load(pair.Before[1] + offset), Width::Load(pair.After[1] + offset), multiplier);
    if constexpr (Both) {
        AddPair(nextSums, Width::Load(pair.Before[0] + offset + kNext),
                isCentre ? Width::Zero() : Width::Load(pair.After[0] + offset + kNext),
                Width::Load(pair.Before[1] + offset + kNext), Width::Load(pair.After[1] + offset + kNext), multiplier);
    }
}

// The bytes at `offset` and, where `Both`, the vector after them. The first pair is the centre's, whose other side is
// zero, so it goes before the loop rather than test for it in every round; two vectors at a time share the loop's
// loads of the pointers and weights.
template <class Width, bool Both>
[[gnu::always_inline]] inline void SumAt(const DistancePair* pairs, std::size_t count, std::uint8_t* dest,
                                         std::size_t offset) {
    const typename Width::Vector start = Width::Broadcast(1 << 15);
    LaneSums<Width> sums{start, start, start, start};
    LaneSums<Width> nextSums{start, start, start, start};
    AddPairAt<Width, Both>(sums, nextSums, pairs[0], true, offset);
    for (std::size_t k = 1; k < count; ++k) AddPairAt<Width, Both>(sums, nextSums, pairs[k], false, offset);
    StoreSums(dest + offset, sums);
    if constexpr (Both) StoreSums(dest + offset + Width::kBytes, nextSums);
}

// The last vector overlaps the one before it.
template <class Width>
void SumVectors(const DistancePair* pairs, std::size_t count, std::uint8_t* dest, std::size_t size) {
    std::size_t next = 0;
    for (; next + 2 * Width::kBytes <= size; next += 2 * Width::kBytes) SumAt<Width, true>(pairs, count, dest, next);
    if (next < size) SumAt<Width, false>(pairs, count, dest, std::min(next, size - Width::kBytes));
    if (next + Width::kBytes < size) SumAt<Width, false>(pairs, count, dest, size - Width::kBytes);
}

}  // namespace qm

// The vector loop of the blur's inner loop, written once over a trait of one vector width. Each file that instantiates
// it is built for that width's instruction set alone, and called only where the processor has it; so the loop calls
// nothing but the trait and the processor's intrinsics, whose code cannot end up in another file.
#pragma once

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

// The four runs' bytes are interleaved, so that each 32-bit lane holds the two samples of either distance; a
// multiply-add by ones adds up each distance's samples, and one more weighs both sums. The unpacking works on each
// 128-bit lane alone, so the packing at the end puts the bytes back in order.
template <class Width>
[[gnu::always_inline]] inline typename Width::Vector SumVector(const DistancePair* pairs, std::size_t count,
                                                               std::size_t offset) {
    using Vector = typename Width::Vector;
    const Vector start = Width::Broadcast(1 << 15);
    LaneSums<Width> sums{start, start, start, start};
    for (std::size_t k = 0; k < count; ++k) {
        const DistancePair& pair = pairs[k];
        const Vector multiplier = Width::Broadcast(pair.Weights);
        const Vector a = Width::Load(pair.Before[0] + offset);
        const Vector b = k == 0 ? Width::Zero() : Width::Load(pair.After[0] + offset);
        const Vector c = Width::Load(pair.Before[1] + offset);
        const Vector e = Width::Load(pair.After[1] + offset);
        const Vector firstLow = Width::UnpackLow8(a, b);
        const Vector firstHigh = Width::UnpackHigh8(a, b);
        const Vector secondLow = Width::UnpackLow8(c, e);
        const Vector secondHigh = Width::UnpackHigh8(c, e);
        sums.Quarter0 = Width::Weigh(sums.Quarter0, Width::UnpackLow16(firstLow, secondLow), multiplier);
        sums.Quarter1 = Width::Weigh(sums.Quarter1, Width::UnpackHigh16(firstLow, secondLow), multiplier);
        sums.Quarter2 = Width::Weigh(sums.Quarter2, Width::UnpackLow16(firstHigh, secondHigh), multiplier);
        sums.Quarter3 = Width::Weigh(sums.Quarter3, Width::UnpackHigh16(firstHigh, secondHigh), multiplier);
    }
    return Width::Pack(Width::Quotient(sums.Quarter0), Width::Quotient(sums.Quarter1), Width::Quotient(sums.Quarter2),
                       Width::Quotient(sums.Quarter3));
}

// The last vector overlaps the one before it.
template <class Width>
void SumVectors(const DistancePair* pairs, std::size_t count, std::uint8_t* dest, std::size_t size) {
    for (std::size_t next = 0; next < size; next += Width::kBytes) {
        const std::size_t offset = next + Width::kBytes <= size ? next : size - Width::kBytes;
        Width::Store(dest + offset, SumVector<Width>(pairs, count, offset));
    }
}

}  // namespace qm

// The vector loop of the weighted sum, written once over a trait of one vector width. Each file that instantiates it
// is built for that width's instruction set alone, and called only where the processor has it; so the loop calls
// nothing but the trait and the processor's intrinsics, whose code cannot end up in another file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "imagecore/filter/weighted_sum.h"

namespace qm {

// A divisor that is a power of two has an exact reciprocal, and multiplying by it gives the quotient's very bits.
struct VectorDivisor {
    explicit VectorDivisor(std::int64_t divisor)
        : Value(static_cast<float>(divisor)), Reciprocal(1 / Value), IsPowerOfTwo((divisor & (divisor - 1)) == 0) {}

    float Value;
    float Reciprocal;
    bool IsPowerOfTwo;
};

// Both need at least one vector of `size` bytes, weights that fit 16 bits, and sums below 2^24.
void WeightedSumAvx2(const WeightedRun* runs, std::size_t count, int bias, VectorDivisor divisor, std::uint8_t* dest,
                     std::size_t size);
void WeightedSumAvx512(const WeightedRun* runs, std::size_t count, int bias, VectorDivisor divisor, std::uint8_t* dest,
                       std::size_t size);

// Takes the runs two at a time: their bytes are interleaved, so that one multiply-add serves both, with the two
// weights as one multiplier of 16-bit pairs; an odd run out pairs with itself at weight 0. The unpacking works on each
// 128-bit lane alone, so the packing at the end puts the bytes back in order.
template <class Width>
[[gnu::always_inline]] inline typename Width::Vector SumVector(const WeightedRun* runs, std::size_t count,
                                                               std::size_t offset, int bias, VectorDivisor divisor) {
    using Vector = typename Width::Vector;
    const Vector zero = Width::Zero();
    const Vector start = Width::Broadcast(bias);
    Vector sum0 = start, sum1 = start, sum2 = start, sum3 = start;
    for (std::size_t i = 0; i < count; i += 2) {
        const WeightedRun& first = runs[i];
        const WeightedRun second = i + 1 < count ? runs[i + 1] : WeightedRun{first.Samples, 0};
        const Vector weights = Width::Broadcast(second.Weight << 16 | (first.Weight & 0xFFFF));
        const Vector a = Width::Load(first.Samples + offset);
        const Vector b = Width::Load(second.Samples + offset);
        const Vector low = Width::UnpackLow8(a, b);
        const Vector high = Width::UnpackHigh8(a, b);
        sum0 = Width::MultiplyAdd(sum0, Width::UnpackLow8(low, zero), weights);
        sum1 = Width::MultiplyAdd(sum1, Width::UnpackHigh8(low, zero), weights);
        sum2 = Width::MultiplyAdd(sum2, Width::UnpackLow8(high, zero), weights);
        sum3 = Width::MultiplyAdd(sum3, Width::UnpackHigh8(high, zero), weights);
    }
    return Width::Pack(Width::Quotient(sum0, divisor), Width::Quotient(sum1, divisor), Width::Quotient(sum2, divisor),
                       Width::Quotient(sum3, divisor));
}

// The last vector overlaps the one before it.
template <class Width>
void SumVectors(const WeightedRun* runs, std::size_t count, int bias, VectorDivisor divisor, std::uint8_t* dest,
                std::size_t size) {
    for (std::size_t next = 0; next < size; next += Width::kBytes) {
        const std::size_t offset = std::min(next, size - Width::kBytes);
        Width::Store(dest + offset, SumVector<Width>(runs, count, offset, bias, divisor));
    }
}

}  // namespace qm

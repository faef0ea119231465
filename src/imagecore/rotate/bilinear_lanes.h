// The vector loop of the bilinear rotation, written once over a trait of one register width: four pixels at a time
// with AVX2, eight with AVX-512, with the very operations in doubles of the loop of one pixel at a time, in the same
// order, so that every width makes the same bytes. Each file that instantiates it is built for that width's
// instruction set alone, and called only where the processor has it; so the loop calls nothing but the trait and the
// processor's intrinsics, whose code cannot end up in another file.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace qm {

// The picture as the vector loops read it: rows at one distance from one another, and a frame of background of
// `Frame` pixels around it, in which the positions count.
struct LanePicture {
    const std::uint8_t* FirstRow;
    std::int32_t Stride;  // in bytes, negative when the rows go up in memory
    int Width;
    int Height;
    int Frame;
    int Channels;  // 1 or 3
};

// One row of the result: the terms of its columns, those of the row itself, and the source's centre.
struct LaneRow {
    const double* TimesCos;  // by column
    const double* TimesSin;
    double RowTimesSin;
    double RowTimesCos;
    double CenterX;
    double CenterY;
    std::uint8_t* Dest;
};

// Each samples `Count` columns at a time from `first` on, while a whole group lies before `end` and all of its
// positions lie inside the picture with room for a read of eight bytes at each. Returns the first column of the group
// that it did not sample.
struct Avx2Lanes {
    static constexpr int kCount = 4;
    static int Sample(const LanePicture& picture, const LaneRow& row, int first, int end);
};
struct Avx512Lanes {
    static constexpr int kCount = 8;
    static int Sample(const LanePicture& picture, const LaneRow& row, int first, int end);
};

#ifdef __x86_64__

// Channel `c` of the left and of the right pixel of every lane, as doubles.
template <class Width>
struct NearAndFar {
    typename Width::Doubles Near;
    typename Width::Doubles Far;
};

// The eight bytes at `offsets[0]` and at `offsets[1]` from `first`, in the two halves of 128 bits. The loads go
// straight into the vector: a vector load of bytes just stored one by one stalls, and so do the processor's gathers.
// A template over the width, so that each width's file has a copy of its own.
template <class Width>
__m128i LoadRunPair(const std::uint8_t* first, const std::int64_t* offsets) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first + offsets[0])),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(first + offsets[1])));
}

// How far, in bytes, what a column reads lies beyond what the column `Ahead` columns before it reads, near enough to
// ask for those bytes ahead of time. A row of the result runs at a slant through the source and meets a new row of it
// every pixel or two, which the processor's own prefetching cannot foresee; reading ahead pays from about thirty
// columns on.
template <std::size_t Channels, int Ahead>
std::ptrdiff_t PrefetchDistance(const LanePicture& picture, const LaneRow& row, int first) {
    constexpr int kSpan = 3;  // columns: a group holds this many beyond its first
    const double across = (row.TimesCos[first + kSpan] - row.TimesCos[first]) / kSpan;
    const double down = (row.TimesSin[first + kSpan] - row.TimesSin[first]) / kSpan;
    return std::lround(down * Ahead) * std::ptrdiff_t{picture.Stride} + std::lround(across * Ahead) * int{Channels};
}

// The loop over a trait `Width` that holds the vector types and operations of one instruction set.
template <class Width, std::size_t Channels>
int SampleLanes(const LanePicture& picture, const LaneRow& row, int first, int end) {
    using Doubles = typename Width::Doubles;
    using Ints = typename Width::Ints;
    constexpr int kLanes = Width::kCount;
    constexpr int kReadBytes = sizeof(std::uint64_t);
    constexpr int kPrefetchAhead = 32;  // columns
    static_assert(kLanes > 3, "a group spans the columns that the prefetch distance is taken from");
    const Doubles rowSin = Width::Splat(row.RowTimesSin);
    const Doubles rowCos = Width::Splat(row.RowTimesCos);
    const Doubles centerX = Width::Splat(row.CenterX);
    const Doubles centerY = Width::Splat(row.CenterY);
    const Ints frame = Width::SplatInts(picture.Frame);
    const Ints lastLeft = Width::SplatInts(picture.Width - (kReadBytes + int{Channels} - 1) / int{Channels});
    const Ints lastTop = Width::SplatInts(picture.Height - 2);

    if (end - first < kLanes) return first;
    const std::ptrdiff_t prefetchDistance = PrefetchDistance<Channels, kPrefetchAhead>(picture, row, first);
    // The offsets of the left pixels of the rows that have one more below them.
    const std::ptrdiff_t lastButOneRow = std::ptrdiff_t{picture.Height - 2} * picture.Stride;
    const std::ptrdiff_t lowestAhead = std::min<std::ptrdiff_t>(0, lastButOneRow);
    const std::ptrdiff_t highestAhead =
        std::max<std::ptrdiff_t>(0, lastButOneRow) + (picture.Width - 1) * int{Channels};
    int x = first;
    for (; x + kLanes <= end; x += kLanes) {
        const Doubles u = Width::Add(Width::Subtract(Width::Load(row.TimesCos + x), rowSin), centerX);
        const Doubles v = Width::Add(Width::Add(Width::Load(row.TimesSin + x), rowCos), centerY);
        const Ints wholeU = Width::Truncate(u);
        const Ints wholeV = Width::Truncate(v);
        const Ints left = Width::SubtractInts(wholeU, frame);
        const Ints top = Width::SubtractInts(wholeV, frame);
        if (!Width::AllWithin(left, lastLeft) || !Width::AllWithin(top, lastTop)) break;
        const Doubles fx = Width::Subtract(u, Width::ToDoubles(wholeU));
        const Doubles fy = Width::Subtract(v, Width::ToDoubles(wholeV));
        alignas(64) std::int64_t offsets[kLanes];  // of the left pixel, in bytes from the start of the first row
        Width::StoreOffsets(top, Width::MultiplyInts(left, Width::SplatInts(int{Channels})), picture.Stride, offsets);
        if (x + kPrefetchAhead < end) {
            // Where the first lane will read then: a guess, that may lie a pixel off, and is kept inside the picture.
            const char* ahead = reinterpret_cast<const char*>(
                picture.FirstRow + std::clamp(offsets[0] + prefetchDistance, lowestAhead, highestAhead));
            _mm_prefetch(ahead, _MM_HINT_T0);
            _mm_prefetch(ahead + picture.Stride, _MM_HINT_T0);
        }
        const typename Width::Runs runs[2] = {Width::LoadRuns(picture.FirstRow, offsets),
                                              Width::LoadRuns(picture.FirstRow + picture.Stride, offsets)};
        Ints values[Channels];
#pragma GCC unroll 3
        for (std::size_t c = 0; c < Channels; ++c) {
            // Channel c of the left, then of the right pixel out of two runs of eight bytes in 128 bits, each into
            // 32 bits.
            const char near = static_cast<char>(c);
            const char far = static_cast<char>(c + Channels);
            constexpr char z = -128;  // a shuffle index that gives 0
            const __m128i lane = _mm_setr_epi8(near, z, z, z, near + 8, z, z, z, far, z, z, z, far + 8, z, z, z);
            Doubles mixed[2];
#pragma GCC unroll 2
            for (int j = 0; j < 2; ++j) {
                const NearAndFar<Width> channel = Width::Channel(runs[j], lane);
                mixed[j] = Width::Add(channel.Near, Width::Multiply(Width::Subtract(channel.Far, channel.Near), fx));
            }
            values[c] = Width::Truncate(Width::Add(mixed[0], Width::Multiply(Width::Subtract(mixed[1], mixed[0]), fy)));
        }
        Width::template StorePixels<Channels>(values, row.Dest + x * int{Channels});
    }
    return x;
}

// The entry of one width's file.
template <class Width>
int SampleLanesOfAnyPixel(const LanePicture& picture, const LaneRow& row, int first, int end) {
    return picture.Channels == 1 ? SampleLanes<Width, 1>(picture, row, first, end)
                                 : SampleLanes<Width, 3>(picture, row, first, end);
}

#endif

}  // namespace qm

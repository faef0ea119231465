// The loops of the area-weighted resamplers over whole rows of doubles, each with a plain form and one for AVX2 that
// gives the very same doubles: the operations are IEEE's own, in the same order, none fused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qm {

// What a row segment of the destination adds to each sum from the values along one, two or four source rows: their
// mix by the segment's weights (cubic convolution limited to 0 .. `max`, or the mean of the middle two), times the
// area of the column segment, `lengths[i] * rowLength`.
struct AreaRowWeights {
    const double* Lengths;
    double RowLength;
    std::size_t Count;
};

void AddCubicRows(const std::array<const double*, 4>& rows, const std::array<double, 4>& weights, double max,
                  const AreaRowWeights& area, double* sums);
void AddLinearRows(const std::array<const double*, 4>& rows, const std::array<double, 4>& weights,
                   const AreaRowWeights& area, double* sums);
void AddRow(const double* values, const AreaRowWeights& area, double* sums);

// Each sum divided by `pixelArea`, rounded half to even and limited to 0 .. 255 or 0 .. 65535.
void StoreMeans8(const double* sums, std::size_t count, double pixelArea, std::uint8_t* dest);
void StoreMeans16(const double* sums, std::size_t count, double pixelArea, std::uint16_t* dest);

// The values of a row of three channels at the ends of column segments whose four (cubic) or two (linear) source
// columns lie side by side, the first of them `columns[k]`: `row` holds the row's samples as doubles, with one more
// after them; `weights` holds four for each segment. Segment k's three values go to out[j] .. out[j + 2], where j is
// `outputs[k]`, and out[j + 3] may get a value that a later segment overwrites. A cubic's value is limited to 0 ..
// `max`, and rounded half to even where `rounds`.
struct AreaColumns {
    const std::int32_t* Columns;
    const std::int32_t* Outputs;
    const double* Weights;
    std::size_t First;
    std::size_t End;
};

void InterpolateCubic3(const double* row, const AreaColumns& columns, double max, bool rounds, double* out);
void InterpolateLinear3(const double* row, const AreaColumns& columns, double* out);

// Each sample of a row of one or three 8-bit channels halved across and down: the sum of its two samples in `top` and
// the two in `bottom`, divided by 4 and rounded half to even. `count` is the destination row's number of samples.
void HalveRows8(const std::uint8_t* top, const std::uint8_t* bottom, std::size_t count, int channels,
                std::uint8_t* dest);

// Round half to even of a value in 0 .. 2^51, as std::rint gives it in the default rounding mode: adding 2^52 leaves
// no bits for a fraction, so the sum is rounded, and taking 2^52 away again is exact. Without SSE4.1, std::rint is a
// call into the C library.
inline double RoundToEven(double value) {
    constexpr double kNoFraction = 4503599627370496.0;  // 2^52
    return value + kNoFraction - kNoFraction;
}

// The AVX2 forms, which do as many values as fill their vectors and return how many they did. They take plain
// pointers, as an inline function of the standard library that their file instantiates might stand in for the plain
// file's.
std::size_t AddCubicRowsAvx2(const double* const* rows, const double* weights, double max, const AreaRowWeights& area,
                             double* sums);
std::size_t AddLinearRowsAvx2(const double* const* rows, const double* weights, const AreaRowWeights& area,
                              double* sums);
std::size_t AddRowAvx2(const double* values, const AreaRowWeights& area, double* sums);
std::size_t InterpolateCubic3Avx2(const double* row, const AreaColumns& columns, double max, bool rounds, double* out);
std::size_t InterpolateLinear3Avx2(const double* row, const AreaColumns& columns, double* out);
std::size_t StoreMeans8Avx2(const double* sums, std::size_t count, double pixelArea, std::uint8_t* dest);
std::size_t HalveRows8Avx2(const std::uint8_t* top, const std::uint8_t* bottom, std::size_t count, int channels,
                           std::uint8_t* dest);
std::size_t StoreMeans16Avx2(const double* sums, std::size_t count, double pixelArea, std::uint16_t* dest);

}  // namespace qm

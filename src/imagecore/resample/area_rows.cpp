#include "imagecore/resample/area_rows.h"

#include <limits>

#include "imagecore/library/instruction_set.h"

namespace qm {
namespace {

[[maybe_unused]] bool HasAvx2() {
    return UsableInstructionSet() >= InstructionSet::Avx2;
}

// As std::clamp(value, 0.0, max) has it.
double Limited(double value, double max) {
    return value < 0 ? 0 : (max < value ? max : value);
}

// The means of the sums from `done` on, rounded half to even and limited to the samples' range.
template <typename Sample>
void StoreMeansFrom(std::size_t done, const double* sums, std::size_t count, double pixelArea, Sample* dest) {
    constexpr double kMax = std::numeric_limits<Sample>::max();
    for (std::size_t i = done; i < count; ++i) {
        const double mean = sums[i] / pixelArea;
        dest[i] = static_cast<Sample>(Limited(RoundToEven(mean < 0 ? 0 : mean), kMax));
    }
}

}  // namespace

void AddCubicRows(const std::array<const double*, 4>& rows, const std::array<double, 4>& weights, double max,
                  const AreaRowWeights& area, double* sums) {
    std::size_t done = 0;
#ifdef __x86_64__
    if (HasAvx2()) done = AddCubicRowsAvx2(rows.data(), weights.data(), max, area, sums);
#endif
    const auto [r0, r1, r2, r3] = rows;
    const auto [w0, w1, w2, w3] = weights;
    for (std::size_t i = done; i < area.Count; ++i) {
        const double value = Limited(r0[i] * w0 + r1[i] * w1 + r2[i] * w2 + r3[i] * w3, max);
        sums[i] += value * (area.Lengths[i] * area.RowLength);
    }
}

void AddLinearRows(const std::array<const double*, 4>& rows, const std::array<double, 4>& weights,
                   const AreaRowWeights& area, double* sums) {
    std::size_t done = 0;
#ifdef __x86_64__
    if (HasAvx2()) done = AddLinearRowsAvx2(rows.data(), weights.data(), area, sums);
#endif
    for (std::size_t i = done; i < area.Count; ++i) {
        sums[i] += (weights[1] * rows[1][i] + weights[2] * rows[2][i]) * (area.Lengths[i] * area.RowLength);
    }
}

void AddRow(const double* values, const AreaRowWeights& area, double* sums) {
    std::size_t done = 0;
#ifdef __x86_64__
    if (HasAvx2()) done = AddRowAvx2(values, area, sums);
#endif
    for (std::size_t i = done; i < area.Count; ++i) sums[i] += values[i] * (area.Lengths[i] * area.RowLength);
}

void InterpolateCubic3(const double* row, const AreaColumns& columns, double max, bool rounds, double* out) {
    std::size_t k = columns.First;
#ifdef __x86_64__
    if (HasAvx2()) k = InterpolateCubic3Avx2(row, columns, max, rounds, out);
#endif
    for (; k < columns.End; ++k) {
        const double* w = columns.Weights + 4 * k;
        const double* at = row + std::size_t{3} * columns.Columns[k];
        for (int c = 0; c < 3; ++c) {
            const double value = Limited(at[c] * w[0] + at[3 + c] * w[1] + at[6 + c] * w[2] + at[9 + c] * w[3], max);
            out[columns.Outputs[k] + c] = rounds ? RoundToEven(value) : value;
        }
    }
}

void InterpolateLinear3(const double* row, const AreaColumns& columns, double* out) {
    std::size_t k = columns.First;
#ifdef __x86_64__
    if (HasAvx2()) k = InterpolateLinear3Avx2(row, columns, out);
#endif
    for (; k < columns.End; ++k) {
        const double* w = columns.Weights + 4 * k;
        const double* at = row + std::size_t{3} * columns.Columns[k];
        for (int c = 0; c < 3; ++c) out[columns.Outputs[k] + c] = w[1] * at[c] + w[2] * at[3 + c];
    }
}

void HalveRows8(const std::uint8_t* top, const std::uint8_t* bottom, std::size_t count, int channels,
                std::uint8_t* dest) {
    std::size_t i = 0;
#ifdef __x86_64__
    if (HasAvx2()) i = HalveRows8Avx2(top, bottom, count, channels, dest);
#endif
    for (; i < count; ++i) {
        const std::size_t at = 2 * (i - i % channels) + i % channels;
        const unsigned sum = top[at] + top[at + channels] + bottom[at] + bottom[at + channels];
        // (sum + 1 + the quotient's lowest bit) / 4 rounds a half up only to an even quotient.
        dest[i] = static_cast<std::uint8_t>((sum + 1 + ((sum >> 2) & 1)) >> 2);
    }
}

void StoreMeans8(const double* sums, std::size_t count, double pixelArea, std::uint8_t* dest) {
    std::size_t done = 0;
#ifdef __x86_64__
    if (HasAvx2()) done = StoreMeans8Avx2(sums, count, pixelArea, dest);
#endif
    StoreMeansFrom(done, sums, count, pixelArea, dest);
}

void StoreMeans16(const double* sums, std::size_t count, double pixelArea, std::uint16_t* dest) {
    std::size_t done = 0;
#ifdef __x86_64__
    if (HasAvx2()) done = StoreMeans16Avx2(sums, count, pixelArea, dest);
#endif
    StoreMeansFrom(done, sums, count, pixelArea, dest);
}

}  // namespace qm

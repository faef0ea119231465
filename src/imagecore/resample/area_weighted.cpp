#include "imagecore/resample/area_weighted.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "imagecore/bitmap/pinned_rows.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/library/instruction_set.h"
#include "imagecore/resample/area_rows.h"
#include "imagecore/resample/resample_kernels.h"
#include "imagecore/threads/row_pass.h"
#include "platform/bytes.h"

namespace qm {
namespace {

// A stretch of one axis that lies within one source line and within one destination line.
struct Segment {
    int Dest;
    double Length;
    std::array<int, 4> Lines;  // the source line is Lines[1]; its neighbours stop at the edges
    // What the values at Lines are multiplied by for the value at the segment's end: cubic convolution, or
    // (1 - fraction) and fraction for Lines[1] and Lines[2]. Worked out once, as they are the same on every line.
    std::array<double, 4> Weights;
};

struct Axis {
    double Step;  // source lines per destination line
    bool Grows;   // only an axis that grows is interpolated
    std::vector<Segment> Segments;
    std::vector<int> FirstSegment;  // of each destination line, and one past the last
};

// Merges the boundaries of the source lines with those of the destination lines.
Axis BuildAxis(int sourceSize, int destSize, bool bicubic) {
    constexpr double kCoincident = 0.0001;
    Axis axis{1.0 * sourceSize / destSize, false, {}, {}};
    axis.Grows = axis.Step < 1;
    axis.Segments.reserve(std::size_t{1} * sourceSize + destSize);
    double position = 0;
    for (int source = 0, dest = 0; dest < destSize;) {
        const double destEnd = (dest + 1) * axis.Step;
        const bool endsDestLine = source + 1 + kCoincident >= destEnd;
        const double end = endsDestLine ? destEnd : source + 1;
        const double fraction = end - source;  // where in its source line the segment ends
        const auto line = [&](int offset) { return std::clamp(source + offset, 0, sourceSize - 1); };
        const std::array<double, 4> weights =
            bicubic ? CubicWeights(fraction) : std::array<double, 4>{0, 1 - fraction, fraction, 0};
        axis.Segments.push_back({dest, end - position, {line(-1), line(0), line(1), line(2)}, weights});
        position = end;
        ++(endsDestLine ? dest : source);
    }
    axis.FirstSegment.resize(std::size_t{1} * destSize + 1);
    for (std::size_t k = axis.Segments.size(); k-- > 0;) axis.FirstSegment[axis.Segments[k].Dest] = static_cast<int>(k);
    axis.FirstSegment[destSize] = static_cast<int>(axis.Segments.size());
    return axis;
}

// The value at a segment's end from the values at its four lines, as the engine has always worked it out: cubic
// convolution clamped to 0 .. max (the sum in the order of the lines), or the weighted mean of two lines.
template <bool Bicubic>
double Combine(const std::array<double, 4>& w, double pm1, double p0, double p1, double p2, double max) {
    if constexpr (Bicubic) return std::clamp(pm1 * w[0] + p0 * w[1] + p1 * w[2] + p2 * w[3], 0.0, max);
    return w[1] * p0 + w[2] * p1;
}

// Horizontal first: every source row becomes the values at the ends of the column segments, which the rows'
// segments then mix. A source row is thus interpolated once for all the destination rows that read it, where each
// sample used to interpolate its four rows afresh; every double is the same as before, and so is every sum's order.
//
// A worker takes a band of destination rows and goes through it strip by strip, a strip being the destination
// columns of about kStripSegments column segments: the four interpolated rows that a strip mixes stay in the
// second-level cache, where those of whole rows of a large picture would not.
template <class Sample, int Channels>
class AreaResampler {
public:
    static constexpr int kBandRows = 32;
    static constexpr int kStripSegments = 1024;

    AreaResampler(const TIEBitmap& source, QSize destSize, bool bicubic)
        : source_(source),
          sourceWidth_(source.GetWidth()),
          columns_(BuildAxis(source.GetWidth(), destSize.width(), bicubic)),
          rows_(BuildAxis(source.GetHeight(), destSize.height(), bicubic)),
          bicubic_(bicubic) {
        const std::vector<int>& first = columns_.FirstSegment;
        const int width = static_cast<int>(first.size()) - 1;
        sumsCount_ = std::size_t{Channels} * width;
        passStride_ = sumsCount_ + 1;  // one more, which a vector loop may write past a pass
        // Pass j holds the j-th segment of every destination column, or a value 0 long where it has fewer.
        std::size_t passes = 0;
        outputs_.assign(columns_.Segments.size(), -1);
        for (int x = 0; x < width; ++x) {
            std::size_t pass = 0;
            for (int k = first[x]; k < first[x + 1]; ++k) {
                if (columns_.Segments[k].Length == 0) continue;  // see ResampleRow
                outputs_[k] = static_cast<std::int32_t>(pass++ * passStride_ + std::size_t{Channels} * x);
            }
            passes = std::max(passes, pass);
        }
        passCount_ = passes;
        valueCount_ = passes * passStride_ + 4;  // and a place for the values of segments of no length
        passLengths_.assign(valueCount_, 0);
        for (std::size_t k = 0; k < outputs_.size(); ++k) {
            if (outputs_[k] < 0) {
                outputs_[k] = static_cast<std::int32_t>(passes * passStride_);
                continue;
            }
            std::fill_n(&passLengths_[outputs_[k]], Channels, columns_.Segments[k].Length);
        }
        if constexpr (Channels == 3) FindSideBySideColumns();
        for (int x = 0; x < width;) {
            int end = x + 1;
            while (end < width && first[end + 1] - first[x] <= kStripSegments) ++end;
            strips_.push_back({x, end, first[x], first[end]});
            x = end;
        }
    }

    // What each worker keeps from one row to the next: the interpolated source rows of the strip that it has at
    // hand, in the slot of their number modulo 4 (the four rows that a segment reads are consecutive), and its sums.
    class Scratch {
    public:
        explicit Scratch(const AreaResampler& resampler)
            : values_(resampler.valueCount_),
              sums_(resampler.sumsCount_),
              samples_(std::size_t{Channels} * resampler.sourceWidth_ + 1) {
            for (auto& slot : slots_) slot.assign(values_.size(), 0);
        }

    private:
        friend class AreaResampler;
        std::vector<double> values_;
        std::vector<double> sums_;
        std::array<std::vector<double>, 4> slots_;
        std::vector<double> samples_;  // of one source row, as doubles
        std::array<int, 4> rows_{-1, -1, -1, -1};
    };

    int BandCount() const { return (static_cast<int>(rows_.FirstSegment.size()) - 1 + kBandRows - 1) / kBandRows; }

    void ResampleBand(int band, Scratch& scratch, TIEBitmap& dest) const {
        if (bicubic_) return ResampleBand<true>(band, scratch, dest);
        ResampleBand<false>(band, scratch, dest);
    }

private:
    static constexpr double kMax = std::numeric_limits<Sample>::max();

    // The destination columns First .. End - 1, whose segments are FirstSegment .. EndSegment - 1.
    struct Strip {
        int First;
        int End;
        int FirstSegment;
        int EndSegment;
    };

    template <bool Bicubic>
    void ResampleBand(int band, Scratch& scratch, TIEBitmap& dest) const {
        const int top = band * kBandRows;
        const int bottom = std::min(top + kBandRows, static_cast<int>(rows_.FirstSegment.size()) - 1);
        for (const Strip& strip : strips_) {
            scratch.rows_.fill(-1);  // the slots hold another strip's values
            for (int y = top; y < bottom; ++y) ResampleRow<Bicubic>(y, strip, scratch, dest.GetScanLine(y));
        }
    }

    template <bool Bicubic>
    void ResampleRow(int y, const Strip& strip, Scratch& scratch, std::uint8_t* dest) const {
        const std::size_t firstSum = std::size_t{Channels} * strip.First;
        const std::size_t sumCount = std::size_t{Channels} * strip.End - firstSum;
        double* sums = scratch.sums_.data() + firstSum;
        std::fill_n(sums, sumCount, 0.0);
        for (int s = rows_.FirstSegment[y]; s < rows_.FirstSegment[y + 1]; ++s) {
            const Segment& row = rows_.Segments[s];
            // Where a source boundary meets a destination one, the walk leaves a segment of no length between
            // them. Its samples are finite and not negative, so it adds +0 to each sum, which changes none.
            if (row.Length == 0) continue;
            std::array<const double*, 4> at{};
            if (!rows_.Grows) {
                at[1] = InterpolatedRow<Bicubic>(row.Lines[1], strip, scratch);
            } else {
                const std::array<int, 4> lines =
                    Bicubic ? row.Lines : std::array<int, 4>{row.Lines[1], row.Lines[1], row.Lines[2], row.Lines[2]};
                for (int i = 0; i < 4; ++i) at[i] = InterpolatedRow<Bicubic>(lines[i], strip, scratch);
            }
            // Pass by pass, each sum gets its column's segments in their order.
            for (std::size_t pass = 0; pass < passCount_; ++pass) {
                const std::size_t offset = pass * passStride_ + firstSum;
                const AreaRowWeights area{passLengths_.data() + offset, row.Length, sumCount};
                const auto from = [&](int i) { return at[i] + offset; };
                if (!rows_.Grows) {
                    AddRow(from(1), area, sums);
                } else if constexpr (Bicubic) {
                    AddCubicRows({from(0), from(1), from(2), from(3)}, row.Weights, kMax, area, sums);
                } else {
                    AddLinearRows({nullptr, from(1), from(2), nullptr}, row.Weights, area, sums);
                }
            }
        }
        const double pixelArea = columns_.Step * rows_.Step;
        if constexpr (sizeof(Sample) == 1) {
            StoreMeans8(sums, sumCount, pixelArea, dest + firstSum);
        } else {
            static_assert(std::endian::native == std::endian::little, "bitmaps hold their 16-bit samples so");
            StoreMeans16(sums, sumCount, pixelArea, reinterpret_cast<std::uint16_t*>(dest) + firstSum);
        }
    }

    // Source row `y` at the ends of the strip's column segments, rounded where a cubic across the rows takes it.
    template <bool Bicubic>
    const double* InterpolatedRow(int y, const Strip& strip, Scratch& scratch) const {
        const bool kept = rows_.Grows;
        std::vector<double>& slot = kept ? scratch.slots_[y % 4] : scratch.values_;
        if (kept && scratch.rows_[y % 4] == y) return slot.data();
        const std::uint8_t* row = source_[y];
        double* out = slot.data();
        const std::size_t first = strip.FirstSegment;
        const std::size_t end = strip.EndSegment;
        if (!columns_.Grows) {
            for (std::size_t k = first; k < end; ++k) {
                const std::uint8_t* pixel =
                    row + std::size_t{Channels} * columns_.Segments[k].Lines[1] * sizeof(Sample);
                for (int c = 0; c < Channels; ++c) out[outputs_[k] + c] = Load<Sample>(pixel + c * sizeof(Sample));
            }
        } else if (Channels == 3 && std::max(first, sideBySide_.First) < std::min(end, sideBySide_.End)) {
            InterpolateSideBySide<Bicubic>(row, first, end, scratch, out);
        } else {
            InterpolateAtEdges<Bicubic>(row, first, end, out);
        }
        if (kept) scratch.rows_[y % 4] = y;
        return slot.data();
    }

    // Most segments read their columns side by side, and take the vector loop; those at the edges, the plain one,
    // after it, as it may write one value past its segments.
    template <bool Bicubic>
    void InterpolateSideBySide(const std::uint8_t* row, std::size_t first, std::size_t end, Scratch& scratch,
                               double* out) const {
        AreaColumns inner = sideBySide_;
        inner.First = std::max(first, inner.First);
        inner.End = std::min(end, inner.End);
        const std::size_t from = std::size_t{Channels} * columns_.Segments[inner.First].Lines[0];
        const std::size_t to = std::size_t{Channels} * (columns_.Segments[inner.End - 1].Lines[3] + 1);
        double* samples = scratch.samples_.data();
        for (std::size_t i = from; i < to; ++i) samples[i] = Load<Sample>(row + i * sizeof(Sample));
        if constexpr (Bicubic) {
            InterpolateCubic3(samples, inner, kMax, rows_.Grows, out);
        } else {
            InterpolateLinear3(samples, inner, out);
        }
        InterpolateAtEdges<Bicubic>(row, first, inner.First, out);
        InterpolateAtEdges<Bicubic>(row, inner.End, end, out);
    }

    template <bool Bicubic>
    void InterpolateAtEdges(const std::uint8_t* row, std::size_t first, std::size_t end, double* out) const {
        const auto at = [row](int x, int channel) -> double {
            return Load<Sample>(row + (std::size_t{Channels} * x + channel) * sizeof(Sample));
        };
        const bool rounds = Bicubic && rows_.Grows;
        for (std::size_t k = first; k < end; ++k) {
            const Segment& column = columns_.Segments[k];
            const auto [before, line, next, afterNext] = column.Lines;
            for (int c = 0; c < Channels; ++c) {
                const double value = Combine<Bicubic>(column.Weights, Bicubic ? at(before, c) : 0, at(line, c),
                                                      at(next, c), Bicubic ? at(afterNext, c) : 0, kMax);
                out[outputs_[k] + c] = rounds ? RoundToEven(value) : value;
            }
        }
    }

    // The range of column segments whose source columns lie side by side, for the vector loops of three channels.
    void FindSideBySideColumns() {
        const auto sideBySide = [this](const Segment& column) {
            const auto [before, line, next, afterNext] = column.Lines;
            return bicubic_ ? before == line - 1 && afterNext == line + 2 : next == line + 1;
        };
        const std::vector<Segment>& segments = columns_.Segments;
        const auto first = std::ranges::find_if(segments, sideBySide);
        const auto end = std::find_if_not(first, segments.end(), sideBySide);
        for (const Segment& column : segments) {
            columnStarts_.push_back(bicubic_ ? column.Lines[0] : column.Lines[1]);
            columnWeights_.insert(columnWeights_.end(), column.Weights.begin(), column.Weights.end());
        }
        sideBySide_ = {columnStarts_.data(), outputs_.data(), columnWeights_.data(),
                       static_cast<std::size_t>(first - segments.begin()),
                       static_cast<std::size_t>(end - segments.begin())};
    }

    PinnedRows source_;
    int sourceWidth_;
    Axis columns_;
    Axis rows_;
    std::size_t sumsCount_ = 0;  // the values of a destination row
    std::size_t passStride_ = 0;
    std::size_t passCount_ = 0;
    std::size_t valueCount_ = 0;         // of an interpolated row, in its passes
    std::vector<std::int32_t> outputs_;  // where each column segment's values go in a pass
    std::vector<double> passLengths_;    // the length of the segment of each value of the passes
    std::vector<Strip> strips_;
    std::vector<std::int32_t> columnStarts_;  // the first of the columns that each segment reads
    std::vector<double> columnWeights_;       // four for each segment
    AreaColumns sideBySide_{};
    bool bicubic_;
};

// The factors of a reduction by whole numbers on both axes (1 where an axis keeps its size), if it is one whose
// blocks are small enough for the sums below.
std::optional<std::array<int, 2>> WholeFactors(const TIEBitmap& source, const TIEBitmap& dest) {
    constexpr std::int64_t kLargestBlock = std::int64_t{1} << 16;  // so that 32 bits hold the sums
    const int across = source.GetWidth() / dest.GetWidth();
    const int down = source.GetHeight() / dest.GetHeight();
    if (across < 1 || down < 1 || source.GetWidth() % dest.GetWidth() != 0 ||
        source.GetHeight() % dest.GetHeight() != 0 || std::int64_t{across} * down > kLargestBlock) {
        return std::nullopt;
    }
    return std::array{across, down};
}

// Adds a row of samples to the sums of the block's columns, 16 at a time where it can, which the compiler makes
// vectors of.
template <class Sample>
void AddToColumns(const std::uint8_t* __restrict row, std::size_t count, std::uint32_t* __restrict sums) {
    constexpr std::size_t kStep = 16;
    std::size_t i = 0;
    if constexpr (sizeof(Sample) == 1) {
        for (; i + kStep <= count; i += kStep) {
            for (std::size_t j = 0; j < kStep; ++j) sums[i + j] += row[i + j];
        }
    }
    for (; i < count; ++i) sums[i] += Load<Sample>(row + i * sizeof(Sample));
}

// The sums of each block of `Across` columns (or of `across`, where Across is 0), in place of the first ones.
template <int Channels, int Across>
void AddAcross(std::uint32_t* sums, std::size_t destCount, int across) {
    if constexpr (Across != 0) across = Across;
    for (std::size_t x = 0; x < destCount; x += Channels) {
        for (int c = 0; c < Channels; ++c) {
            std::uint32_t sum = 0;
            for (int k = 0; k < across; ++k) sum += sums[x * across + std::size_t{Channels} * k + c];
            sums[x + c] = sum;
        }
    }
}

// Each sum over the block's area A, rounded half to even.
template <class Sample>
void StoreBlockMeans(const std::uint32_t* __restrict sums, std::size_t count, std::uint32_t area,
                     std::uint8_t* __restrict out) {
    if (std::has_single_bit(area)) {
        // (sum + A / 2 - 1 + the quotient's lowest bit) / A rounds a half up only to an even quotient.
        const int shift = std::countr_zero(area);
        const std::uint32_t belowHalf = area / 2 - (area > 1 ? 1 : 0);
        constexpr std::size_t kStep = 16;
        std::size_t i = 0;
        if constexpr (sizeof(Sample) == 1) {
            for (; i + kStep <= count; i += kStep) {
                for (std::size_t j = 0; j < kStep; ++j) {
                    const std::uint32_t sum = sums[i + j];
                    out[i + j] = static_cast<std::uint8_t>((sum + belowHalf + ((sum >> shift) & 1)) >> shift);
                }
            }
        }
        for (; i < count; ++i) {
            const std::uint32_t sum = sums[i];
            const auto mean = static_cast<Sample>((sum + belowHalf + ((sum >> shift) & 1)) >> shift);
            std::memcpy(out + i * sizeof(Sample), &mean, sizeof(Sample));
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t quotient = sums[i] / area;
        const std::uint32_t twiceRest = 2 * (sums[i] - quotient * area);
        const auto mean =
            static_cast<Sample>(quotient + (twiceRest > area || (twiceRest == area && (quotient & 1) != 0)));
        std::memcpy(out + i * sizeof(Sample), &mean, sizeof(Sample));
    }
}

// A reduction by whole factors `across` x `down`, which gives the bytes of the segment walk in integers. There, every
// step is a whole number, so every segment is 1 long or 0 (where a source boundary meets a destination one), and no
// axis grows: each destination sample is the sum of its block of samples, each times an area of exactly 1, divided
// by the block's area A = across x down and rounded half to even. Every partial sum is a whole number below 2^53, so
// the doubles add exactly, in any order, and a segment of no length adds +0. The quotient s / A lies either on a half
// (and is then exact in a double) or at least 1 / (2 A) from every half, which is more than a double's spacing below
// 2^16 as long as A is below 2^35: the double's rounding then goes the way of the exact quotient's. So the integer
// sum, the integer quotient and its remainder give the same sample.
template <class Sample, int Channels>
void ResampleWholeBlocks(const TIEBitmap& source, TIEBitmap& dest, std::array<int, 2> factors,
                         const TIEProgressEvent& progress) {
    const auto [across, down] = factors;
    const auto area = static_cast<std::uint32_t>(across * down);
    const std::size_t sourceCount = std::size_t{Channels} * source.GetWidth();
    const std::size_t destCount = std::size_t{Channels} * dest.GetWidth();
    const PinnedRows rows(source);
    const auto addAcross = across == 2   ? AddAcross<Channels, 2>
                           : across == 1 ? AddAcross<Channels, 1>
                                         : AddAcross<Channels, 0>;
    auto resampleRow = [&, columns = std::vector<std::uint32_t>()](int y) mutable {
        if constexpr (sizeof(Sample) == 1) {
            if (across == 2 && down == 2 && UsableInstructionSet() >= InstructionSet::Avx2) {
                return HalveRows8(rows[2 * y], rows[2 * y + 1], destCount, Channels, dest.GetScanLine(y));
            }
        }
        // Down the block's rows first, as runs of whole rows, then across each block of columns.
        columns.assign(sourceCount, 0);
        for (int r = 0; r < down; ++r) AddToColumns<Sample>(rows[y * down + r], sourceCount, columns.data());
        addAcross(columns.data(), destCount, across);
        StoreBlockMeans<Sample>(columns.data(), destCount, area, dest.GetScanLine(y));
    };
    const int height = dest.GetHeight();
    RunRowPass(height, WorkersFor(source, dest), resampleRow, progress,
               [height](int y) { return (y + 1.0) / height * 100; });
}

template <class Sample, int Channels>
void Resample(const TIEBitmap& source, TIEBitmap& dest, bool bicubic, const TIEProgressEvent& progress) {
    if (source.IsEmpty() || dest.IsEmpty()) return;
    PrepareDestination(dest, source.GetPixelFormat());
    if (const auto factors = WholeFactors(source, dest)) {
        return ResampleWholeBlocks<Sample, Channels>(source, dest, *factors, progress);
    }
    using Resampler = AreaResampler<Sample, Channels>;
    const Resampler resampler(source, dest.GetSize(), bicubic);
    const int height = dest.GetHeight();
    auto resampleBand = [&, scratch = std::optional<typename Resampler::Scratch>()](int band) mutable {
        if (!scratch) scratch.emplace(resampler);  // on the worker's own thread, from its copy
        resampler.ResampleBand(band, *scratch, dest);
    };
    // The pass hears of the bands in order, on the calling thread; each row of a band reports.
    TIEProgressEvent eachRow;
    if (progress) {
        eachRow = [&progress, height, band = 0](int) mutable {
            const int top = band++ * Resampler::kBandRows;
            for (int y = top; y < std::min(top + Resampler::kBandRows, height); ++y) {
                ReportProgress(progress, (y + 1.0) / height * 100);
            }
        };
    }
    RunRowPass(resampler.BandCount(), WorkersFor(source, dest), resampleBand, eachRow, [](int) { return 0.0; });
}

}  // namespace

void IEResampleBilinear8(const TIEBitmap& source, TIEBitmap& dest, bool bicubic, const TIEProgressEvent& progress) {
    if (source.GetPixelFormat() == ie8g) Resample<std::uint8_t, 1>(source, dest, bicubic, progress);
    if (source.GetPixelFormat() == ie24RGB) Resample<std::uint8_t, 3>(source, dest, bicubic, progress);
}

void IEResampleBilinear16(const TIEBitmap& source, TIEBitmap& dest, bool bicubic, const TIEProgressEvent& progress) {
    if (source.GetPixelFormat() == ie16g) Resample<std::uint16_t, 1>(source, dest, bicubic, progress);
    if (source.GetPixelFormat() == ieRGB48) Resample<std::uint16_t, 3>(source, dest, bicubic, progress);
}

}  // namespace qm

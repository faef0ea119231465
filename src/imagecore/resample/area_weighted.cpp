#include "imagecore/resample/area_weighted.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "imagecore/bitmap/pinned_rows.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/resample/resample_kernels.h"
#include "imagecore/threads/row_pass.h"

namespace qm {
namespace {

// A stretch of one axis that lies within one source line and within one destination line.
struct Segment {
    int Dest;
    double Length;
    double Fraction;           // where in its source line the segment ends
    std::array<int, 4> Lines;  // the source line is Lines[1]; its neighbours stop at the edges
};

struct Axis {
    double Step;  // source lines per destination line
    std::vector<Segment> Segments;

    bool Grows() const { return Step < 1; }
};

// Merges the boundaries of the source lines with those of the destination lines.
Axis BuildAxis(int sourceSize, int destSize) {
    constexpr double kCoincident = 0.0001;
    Axis axis{1.0 * sourceSize / destSize, {}};
    double position = 0;
    for (int source = 0, dest = 0; dest < destSize;) {
        const double destEnd = (dest + 1) * axis.Step;
        const bool endsDestLine = source + 1 + kCoincident >= destEnd;
        const double end = endsDestLine ? destEnd : source + 1;
        const auto line = [&](int offset) { return std::clamp(source + offset, 0, sourceSize - 1); };
        axis.Segments.push_back({dest, end - position, end - source, {line(-1), line(0), line(1), line(2)}});
        position = end;
        ++(endsDestLine ? dest : source);
    }
    return axis;
}

template <class Sample, int Channels>
class AreaResampler {
public:
    AreaResampler(const TIEBitmap& source, QSize destSize, bool bicubic)
        : source_(source),
          columns_(BuildAxis(source.GetWidth(), destSize.width())),
          rows_(BuildAxis(source.GetHeight(), destSize.height())),
          bicubic_(bicubic) {}

    // `sums` has one entry for each sample of the row.
    void ResampleRow(int y, std::vector<double>& sums, std::uint8_t* dest) const {
        std::ranges::fill(sums, 0.0);
        for (const Segment& row : std::ranges::equal_range(rows_.Segments, y, {}, &Segment::Dest)) {
            for (const Segment& column : columns_.Segments) {
                const double area = column.Length * row.Length;
                double* pixel = &sums[std::size_t{Channels} * column.Dest];
                for (int c = 0; c < Channels; ++c) pixel[c] += SampleAt(column, row, c) * area;
            }
        }
        const double pixelArea = columns_.Step * rows_.Step;
        for (const double sum : sums) {
            Store<Sample>(dest, static_cast<Sample>(std::clamp(std::rint(sum / pixelArea), 0.0, kMax)));
            dest += sizeof(Sample);
        }
    }

private:
    static constexpr double kMax = std::numeric_limits<Sample>::max();

    // The value at the end of a segment, given the value `at` each source line.
    double Interpolate(const Segment& segment, const auto& at) const {
        const auto [before, line, next, afterNext] = segment.Lines;
        if (bicubic_) return IECubicWeight(at(before), at(line), at(next), at(afterNext), segment.Fraction, 0, kMax);
        return (1 - segment.Fraction) * at(line) + segment.Fraction * at(next);
    }

    double SampleAlongRow(const Segment& column, int y, int channel) const {
        const auto at = [row = source_[y], channel](int x) -> double {
            return Load<Sample>(row + (std::size_t{Channels} * x + channel) * sizeof(Sample));
        };
        return columns_.Grows() ? Interpolate(column, at) : at(column.Lines[1]);
    }

    double SampleAt(const Segment& column, const Segment& row, int channel) const {
        if (!rows_.Grows()) return SampleAlongRow(column, row.Lines[1], channel);
        return Interpolate(row, [&](int y) {
            const double value = SampleAlongRow(column, y, channel);
            return bicubic_ ? std::rint(value) : value;
        });
    }

    PinnedRows source_;
    Axis columns_;
    Axis rows_;
    bool bicubic_;
};

template <class Sample, int Channels>
void Resample(const TIEBitmap& source, TIEBitmap& dest, bool bicubic, const TIEProgressEvent& progress) {
    if (source.IsEmpty() || dest.IsEmpty()) return;
    PrepareDestination(dest, source.GetPixelFormat());
    const AreaResampler<Sample, Channels> resampler(source, dest.GetSize(), bicubic);
    const int height = dest.GetHeight();
    auto resampleRow = [&, sums = std::vector<double>(std::size_t{Channels} * dest.GetWidth())](int y) mutable {
        resampler.ResampleRow(y, sums, dest.GetScanLine(y));
    };
    RunRowPass(height, WorkersFor(source, dest), resampleRow, progress,
               [&](int y) { return (y + 1.0) / height * 100; });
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

#include "imagecore/resample/fast_linear.h"

#include <algorithm>
#include <vector>

#include "imagecore/bitmap/staging.h"
#include "imagecore/filter/weighted_sum.h"
#include "imagecore/threads/row_pass.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr int kFractionBits = 17;

// The source lines of one destination line: the two to interpolate between, or the inclusive range to average.
struct Window {
    int First;
    int Last;
    int Fraction;
};

struct Axis {
    bool Interpolates;
    std::vector<Window> Windows;
};

// `slack` keeps a window's end that should be a whole number from falling just short of it.
Axis BuildAxis(int sourceSize, int destSize, bool alwaysInterpolate, double slack) {
    const double ratio = 1.0 * destSize / sourceSize;
    Axis axis{alwaysInterpolate || ratio > 1, std::vector<Window>(destSize)};
    for (int i = 0; i < destSize; ++i) {
        const double position = i / ratio;
        const int first = std::min(Trunc(position), sourceSize - 1);
        const int last = axis.Interpolates ? first + 1 : Trunc(std::min(i + 1, destSize - 1) / ratio + slack);
        axis.Windows[i] = {first, std::min(last, sourceSize - 1), Trunc((position - first) * (1 << kFractionBits))};
    }
    return axis;
}

std::uint8_t Interpolate(int a, int b, int fraction) {
    return static_cast<std::uint8_t>(a + ((b - a) * fraction >> kFractionBits));
}

template <int Channels>
void ResampleRow(const std::uint8_t* source, const Axis& columns, std::uint8_t* dest) {
    for (const Window window : columns.Windows) {
        const std::uint8_t* first = source + std::ptrdiff_t{window.First} * Channels;
        const std::uint8_t* last = source + std::ptrdiff_t{window.Last} * Channels;
        for (int c = 0; c < Channels; ++c) {
            if (columns.Interpolates) {
                *dest++ = Interpolate(first[c], last[c], window.Fraction);
                continue;
            }
            std::uint64_t sum = 0;
            for (const std::uint8_t* pixel = first; pixel <= last; pixel += Channels) sum += pixel[c];
            *dest++ = static_cast<std::uint8_t>(sum / (window.Last - window.First + 1));
        }
    }
}

void InterpolateRows(const TIEWorkBitmap& work, Window window, ByteSpan dest) {
    const std::uint8_t* upper = work.GetScanLine(window.First);
    const std::uint8_t* lower = work.GetScanLine(window.Last);
    for (std::size_t i = 0; i < dest.size(); ++i) dest[i] = Interpolate(upper[i], lower[i], window.Fraction);
}

void AverageRows(const TIEWorkBitmap& work, Window window, ByteSpan dest) {
    std::vector<WeightedRun> rows;
    for (int y = window.First; y <= window.Last; ++y) rows.push_back({work.GetScanLine(y), 1});
    WeightedSum(rows, 0, std::ssize(rows), dest);
}

template <int Channels>
void Resample(const TIEBitmap& source, TIEBitmap& dest, bool alwaysInterpolate, const TIEProgressEvent& progress) {
    if (source.IsEmpty() || dest.IsEmpty()) return;
    if (source.GetSize() == dest.GetSize()) {
        dest.Assign(source);
        return;
    }
    const int sourceHeight = source.GetHeight();
    const Axis columns = BuildAxis(source.GetWidth(), dest.GetWidth(), alwaysInterpolate, 1e-10);
    const Axis rows = BuildAxis(sourceHeight, dest.GetHeight(), alwaysInterpolate, 0);
    const TIEWorkBitmap work = NewWorkBitmap({dest.GetWidth(), sourceHeight}, 8 * Channels);
    const int workers = WorkersFor(source, dest);
    const double percentPerRow = 100 / (sourceHeight + dest.GetHeight() + 0.5);

    const auto horizontal = [&](int y) { ResampleRow<Channels>(source.GetScanLine(y), columns, work.GetScanLine(y)); };
    RunRowPass(sourceHeight, workers, horizontal, progress, [&](int y) { return y * percentPerRow; });

    const auto vertical = [&, mix = rows.Interpolates ? InterpolateRows : AverageRows](int y) {
        mix(work, rows.Windows[y], {dest.GetScanLine(y), columns.Windows.size() * Channels});
    };
    RunRowPass(dest.GetHeight(), workers, vertical, progress,
               [&](int y) { return (sourceHeight + y) * percentPerRow; });
}

}  // namespace

void IEFastLinearResample24(const TIEBitmap& source, TIEBitmap& dest, const TIEProgressEvent& progress) {
    Resample<3>(source, dest, false, progress);
}

void IEFastLinearResample8(const TIEBitmap& source, TIEBitmap& dest) {
    Resample<1>(source, dest, false, {});
}

void InterpolatePlane(const TIEBitmap& source, TIEBitmap& dest, const TIEProgressEvent& progress) {
    Resample<1>(source, dest, true, progress);
}

}  // namespace qm

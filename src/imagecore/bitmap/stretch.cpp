// The stretch that replaces colour and alpha in its destination, for drawing into a transparent layer.
#include <algorithm>
#include <vector>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/filtered_area.h"
#include "imagecore/bitmap/row_sampler.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// The destination pixels along one axis that lie inside the bitmap, and the source pixel of each.
struct AxisMap {
    int first = 0;
    std::vector<int> sources;

    int Count() const { return static_cast<int>(sources.size()); }
};

AxisMap MapAxis(std::int64_t to, int toSize, int destSize, int from, int fromSize, int sourceSize) {
    constexpr int kFractionBits = 14;
    const int step = Trunc(static_cast<double>(fromSize) / toSize * (1 << kFractionBits));
    AxisMap map{.first = ClampInt(std::max<std::int64_t>(to, 0)), .sources = {}};
    for (std::int64_t i = map.first; i < std::min<std::int64_t>(to + toSize, destSize); ++i) {
        map.sources.push_back(std::clamp(ClampInt(from + (((i - to) * step) >> kFractionBits)), 0, sourceSize - 1));
    }
    return map;
}

void StretchAlpha(const TIEBitmap* alpha, TIEBitmap& dest, const AxisMap& columns, const AxisMap& rows,
                  std::uint8_t limit) {
    if (!alpha || alpha->Full) {
        dest.FillRect(columns.first, rows.first, columns.first + columns.Count() - 1, rows.first + rows.Count() - 1,
                      limit);
        dest.Full = dest.Full && limit == 255;
        return;
    }
    dest.Full = false;
    RowSampler sampler(*alpha, columns.sources);
    for (int i = 0; i < rows.Count(); ++i) {
        const std::uint8_t* samples = sampler.Samples(rows.sources[i]);
        std::transform(samples, samples + columns.Count(), dest.GetScanLine(rows.first + i) + columns.first,
                       [limit](std::uint8_t sample) { return std::min(sample, limit); });
    }
}

void StretchColors(const TIEBitmap& source, TIEBitmap& dest, const AxisMap& columns, const AxisMap& rows) {
    RowSampler sampler(source, columns.sources);
    for (int i = 0; i < rows.Count(); ++i) {
        std::copy_n(sampler.Colors(rows.sources[i]), columns.Count(), dest.Row<TRGB>(rows.first + i) + columns.first);
    }
}

}  // namespace

void TIEBitmap::StretchRectTo(TIEBitmap& dest, PixelArea to, PixelArea from, TResampleFilter filter,
                              int transparency) const {
    if (IsEmpty() || dest.IsEmpty() || to.Width < 1 || to.Height < 1) return;
    if (&dest == this) return TIEBitmap(*this).StretchRectTo(dest, to, from, filter, transparency);
    const AxisMap columns = MapAxis(to.X, to.Width, dest.GetWidth(), from.X, from.Width, GetWidth());
    const AxisMap rows = MapAxis(to.Y, to.Height, dest.GetHeight(), from.Y, from.Height, GetHeight());
    if (columns.Count() == 0 || rows.Count() == 0) return;

    const TIEPixelFormat format = GetPixelFormat();
    if (filter != rfNone && (to.Width != from.Width || to.Height != from.Height)) {
        const QSize size(to.Width, to.Height);
        const bool averages = format == ie1g && from.Width >= to.Width && !HasAlphaChannel();
        const TIEBitmap scaled =
            averages ? AverageArea(*this, from, size) : ResampleArea(*this, from, size, filter, true);
        return scaled.StretchRectTo(dest, to, {0, 0, to.Width, to.Height}, rfNone, transparency);
    }

    dest.SetPixelFormat(ie24RGB);
    TIEBitmap* destAlpha = dest.GetAlphaChannel();
    try {
        if (dest.GetMatchingAlphaChannel()) {
            StretchAlpha(GetMatchingAlphaChannel(), *destAlpha, columns, rows, ClampByte(transparency));
        }
        if (format == ie1g || format == ie24RGB) StretchColors(*this, dest, columns, rows);
    } catch (const EStreamError&) {
        // A row of a temporary file could not be read; what was drawn stays.
    }
}

}  // namespace qm

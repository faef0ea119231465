#include "imagecore/region/magic_wand.h"

#include <cstdlib>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/mask/mask.h"
#include "imagecore/region/outline.h"

namespace qm {
namespace {

// The pixels x1..x2 of row y.
struct Run {
    int Y;
    int X1;
    int X2;
};

// The matching pixels that no run has taken yet. A row is read when it is first needed.
class MatchingPixels {
public:
    MatchingPixels(const TIEBitmap& bitmap, QPoint start, int tolerance)
        : bitmap_(bitmap),
          reference_(bitmap.GetPixelRGB(start.x(), start.y())),
          tolerance_(tolerance),
          colors_(bitmap.GetWidth()),
          rows_(bitmap.GetHeight()) {}

    // Takes every run of the row that meets `span`, and hands it to `visit`.
    void TakeRuns(Run span, const auto& visit) {
        if (span.Y < 0 || span.Y >= std::ssize(rows_)) return;
        std::vector<bool>& row = Row(span.Y);
        for (int x = span.X1; x <= span.X2; ++x) {
            if (!row[x]) continue;
            Run run{span.Y, x, x};
            while (run.X1 > 0 && row[run.X1 - 1]) --run.X1;
            while (run.X2 + 1 < std::ssize(row) && row[run.X2 + 1]) ++run.X2;
            std::fill(row.begin() + run.X1, row.begin() + run.X2 + 1, false);
            visit(run);
            x = run.X2;
        }
    }

private:
    std::vector<bool>& Row(int y) {
        std::vector<bool>& row = rows_[y];
        if (!row.empty()) return row;
        ReadRowRGB(bitmap_, y, colors_);
        row.resize(colors_.size());
        std::transform(colors_.begin(), colors_.end(), row.begin(), [this](TRGB color) { return Matches(color); });
        return row;
    }

    bool Matches(TRGB color) const {
        return std::abs(color.R - reference_.R) <= tolerance_ && std::abs(color.G - reference_.G) <= tolerance_ &&
               std::abs(color.B - reference_.B) <= tolerance_;
    }

    const TIEBitmap& bitmap_;
    TRGB reference_;
    int tolerance_;
    std::vector<TRGB> colors_;
    std::vector<std::vector<bool>> rows_;
};

// Hands `visit` each run of the 4-connected region around `start`, once.
void ForEachRunOfRegion(const TIEBitmap& bitmap, QPoint start, int tolerance, const auto& visit) {
    if (!BoundsOf(bitmap).Contains(start)) return;
    MatchingPixels pixels(bitmap, start, tolerance);
    std::vector<Run> toSearch{{start.y(), start.x(), start.x()}};
    while (!toSearch.empty()) {
        const Run span = toSearch.back();
        toSearch.pop_back();
        pixels.TakeRuns(span, [&](Run run) {
            visit(run);
            toSearch.push_back({run.Y - 1, run.X1, run.X2});
            toSearch.push_back({run.Y + 1, run.X1, run.X2});
        });
    }
}

// Selects a run, with its neighbours if `dilate` is set, as far as it lies within `limits`.
void Select(TIEMask& mask, Run run, int value, bool dilate, const TRect& limits) {
    const TRect area = TRect{run.X1, run.Y, run.X2 + 1, run.Y + 1}.Inflated(dilate, dilate).Intersected(limits);
    const int spanValue = mask.GetBitsPerPixel() == 1 ? value != 0 : value;
    for (int y = area.Top; y < area.Bottom; ++y) {
        mask.FillRowSpan(spanValue, area.Left, area.Right - 1, y);
        // Only single pixels extend the mask's box.
        mask.SetPixel(area.Left, y, value);
        mask.SetPixel(area.Right - 1, y, value);
    }
}

}  // namespace

std::vector<QPoint> IEMagicWandPolygon(const TIEBitmap& bitmap, int x, int y, int tolerance, bool dilate) {
    TRect box = TRect::Sized(x, y, 0, 0);
    std::vector<Run> runs;
    ForEachRunOfRegion(bitmap, {x, y}, tolerance, [&](Run run) {
        box = box.United({run.X1, run.Y, run.X2 + 1, run.Y + 1});
        runs.push_back(run);
    });
    if (runs.empty()) return {};

    TIEMask region;
    region.AllocateBits(box.Right, box.Bottom, 1);
    for (const Run run : runs) Select(region, run, 1, dilate, box);
    return TraceOutline(region);
}

void IEMagicWandFloodFill(const TIEBitmap& bitmap, int x, int y, int value, TIEMask& mask, int tolerance, bool dilate) {
    const TRect bounds = BoundsOf(bitmap);
    ForEachRunOfRegion(bitmap, {x, y}, tolerance, [&](Run run) { Select(mask, run, value, dilate, bounds); });
}

void IEMagicWandGlobal(const TIEBitmap& bitmap, int x, int y, int value, TIEMask& mask, int tolerance) {
    const TRect bounds = BoundsOf(bitmap);
    if (!bounds.Contains({x, y})) return;
    MatchingPixels pixels(bitmap, {x, y}, tolerance);
    for (int row = 0; row < bounds.Bottom; ++row) {
        pixels.TakeRuns({row, 0, bounds.Right - 1}, [&](Run run) { Select(mask, run, value, false, bounds); });
    }
}

}  // namespace qm

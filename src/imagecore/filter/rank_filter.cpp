#include "imagecore/filter/rank_filter.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/color_words.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/encoding/bits.h"
#include "imagecore/threads/row_pass.h"

namespace qm {
namespace {

enum class Seek { Darkest, Lightest };

// A pixel as a contender: the lower rank wins, and of equal ranks the one met first.
struct Contender {
    TRGB Color;
    std::uint8_t Rank;
};

// White when the darkest is sought, black when the lightest is: such a pixel never replaces another.
constexpr std::uint8_t kLosingRank = 255;

Contender BestOf(const Contender* first, std::ptrdiff_t stride, int center, int radius, int count) {
    const int begin = std::max(center - radius, 0);
    const int last = center + std::min(radius, count - 1 - center);
    Contender best = first[begin * stride];
    for (int i = begin + 1; i <= last; ++i) {
        if (first[i * stride].Rank < best.Rank) best = first[i * stride];
    }
    return best;
}

// The first best of a square, row by row, is the first best of the first bests of its rows.
void RankPass(TIEBitmap& bitmap, const TRect& area, int radius, Seek seek, const TIEProgressEvent& progress,
              const RowPercent& percent) {
    const std::ptrdiff_t width = area.Width();
    const auto areaRow = [&](int y) { return std::span(bitmap.Row<TRGB>(area.Top + y) + area.Left, width); };
    std::vector<Contender> rowBests(width * area.Height());

    auto horizontal = [&, row = std::vector<Contender>(width)](int y) mutable {
        std::ranges::transform(areaRow(y), row.begin(), [=](TRGB color) {
            const int gray = IERGBToGray(color);
            return Contender{color, ClampByte(seek == Seek::Darkest ? gray : 255 - gray)};
        });
        for (int x = 0; x < width; ++x) rowBests[y * width + x] = BestOf(row.data(), 1, x, radius, area.Width());
    };
    RunRowPass(area.Height(), WorkersFor(bitmap), horizontal);

    const auto vertical = [&](int y) {
        for (int x = 0; TRGB & pixel : areaRow(y)) {
            const Contender best = BestOf(&rowBests[x++], width, y, radius, area.Height());
            if (best.Rank != kLosingRank) pixel = best.Color;
        }
    };
    RunRowPass(area.Height(), WorkersFor(bitmap), vertical, progress, percent);
}

std::vector<Seek> PassesOf(RankFilterKind kind) {
    switch (kind) {
        case RankFilterKind::Maximum: return {Seek::Lightest};
        case RankFilterKind::Minimum: return {Seek::Darkest};
        case RankFilterKind::Opening: return {Seek::Darkest, Seek::Lightest};
        case RankFilterKind::Closing: return {Seek::Lightest, Seek::Darkest};
    }
    return {};
}

void ClearBorder(TIEBitmap& bitmap, int thickness) {
    const int right = bitmap.GetWidth() - 1;
    const int bottom = bitmap.GetHeight() - 1;
    bitmap.FillRect(0, 0, right, thickness - 1, 0);
    bitmap.FillRect(0, bottom - thickness + 1, right, bottom, 0);
    bitmap.FillRect(0, 0, thickness - 1, bottom, 0);
    bitmap.FillRect(right - thickness + 1, 0, right, bottom, 0);
}

void MorphologyPass(TIEBitmap& bitmap, bool dilate, int size, const TIEProgressEvent& progress) {
    const int reach = size / 2;
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    const TIEBitmap original = CopyOfArea(bitmap, BoundsOf(bitmap));

    // setBefore[x]: the set pixels of the window's rows that lie left of column x.
    std::vector<std::int64_t> setBefore(width + 1);
    for (int y = reach; y < height - reach; ++y) {
        std::ranges::fill(setBefore, 0);
        for (int windowY = y - reach; windowY <= y + reach; ++windowY) {
            const std::uint8_t* from = original.GetScanLine(windowY);
            for (int x = 0; x < width; ++x) setBefore[x + 1] += IETestRowBit(from, x);
        }
        std::partial_sum(setBefore.begin(), setBefore.end(), setBefore.begin());

        std::uint8_t* to = bitmap.GetScanLine(y);
        for (int x = reach; x < width - reach; ++x) {
            const std::int64_t set = setBefore[x + reach + 1] - setBefore[x - reach];
            if (dilate ? set > 0 : set < std::int64_t{size} * size) IEPutRowBit(to, x, dilate);
        }
        ReportProgress(progress, y * 100.0 / height);
    }
}

}  // namespace

void IEMinimumFilter24(TIEBitmap& bitmap, int radius, RankFilterKind kind, const TRect& area,
                       const TIEProgressEvent& progress) {
    const TRect inside = area.Intersected(BoundsOf(bitmap));
    if (bitmap.GetPixelFormat() != ie24RGB || inside.IsEmpty() || radius < 0) return;
    const auto passes = PassesOf(kind);
    const double percentPerRow = 100 / (inside.Height() - 0.5) / passes.size();
    for (int rowsBefore = 0; const Seek seek : passes) {
        RankPass(bitmap, inside, radius, seek, progress, [&](int y) { return (rowsBefore + y + 1) * percentPerRow; });
        rowsBefore += inside.Height();
    }
}

void IEErode1Bit(TIEBitmap& bitmap, int iterations, MorphologyKind kind, int size, bool invert,
                 const TIEProgressEvent& progress) {
    if (bitmap.GetPixelFormat() != ie1g || bitmap.IsEmpty() || size < 0) return;
    const bool alternates = kind == MorphologyKind::DilateFirst || kind == MorphologyKind::ErodeFirst;
    bool dilate = kind == MorphologyKind::Dilate || kind == MorphologyKind::DilateFirst;

    if (invert) IEInvertBitmapRows(bitmap);
    ClearBorder(bitmap, size / 2 + 1);
    for (int pass = 0; pass < iterations; ++pass) {
        MorphologyPass(bitmap, dilate, size, progress);
        if (alternates) dilate = !dilate;
    }
    if (invert) IEInvertBitmapRows(bitmap);
    bitmap.Full = false;
}

}  // namespace qm

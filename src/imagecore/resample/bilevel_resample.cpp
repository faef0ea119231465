#include "imagecore/resample/bilevel_resample.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "imagecore/bitmap/color_words.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/encoding/bits.h"
#include "imagecore/resample/fast_linear.h"
#include "imagecore/resample/kernel_resample.h"
#include "imagecore/resample/resample_kernels.h"
#include "imagecore/threads/row_pass.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// An inclusive range of source lines.
struct Block {
    int First;
    int Last;
};

// Neighbouring blocks share a line, and the first block is line 0 alone.
std::vector<Block> ProjectionBlocks(int sourceSize, int destSize) {
    const double step = 1.0 * sourceSize / destSize;
    std::vector<Block> blocks(destSize);
    for (int i = 1; i < destSize; ++i) blocks[i] = {blocks[i - 1].Last, Trunc(step * i)};
    return blocks;
}

// `wins(row, x)` says whether a source pixel has the winning colour.
TIEBitmap& Project(const TIEBitmap& source, TIEBitmap& dest, bool whiteWins, const TIEProgressEvent& progress,
                   const auto& wins) {
    if (source.IsEmpty() || dest.IsEmpty()) return dest;
    PrepareDestination(dest, ie1g);
    const auto columns = ProjectionBlocks(source.GetWidth(), dest.GetWidth());
    const auto rows = ProjectionBlocks(source.GetHeight(), dest.GetHeight());
    const int width = dest.GetWidth();
    const int rowLen = dest.GetRowLen();

    const auto projectRow = [&](int y) {
        std::uint8_t* to = dest.GetScanLine(y);
        std::fill_n(to, rowLen, whiteWins ? 0 : 255);
        for (int sourceY = rows[y].First; sourceY <= rows[y].Last; ++sourceY) {
            const std::uint8_t* from = source.GetScanLine(sourceY);
            for (int x = 0; x < width; ++x) {
                for (int sourceX = columns[x].First; sourceX <= columns[x].Last; ++sourceX) {
                    if (wins(from, sourceX)) IEPutRowBit(to, x, whiteWins);
                }
            }
        }
    };
    RunRowPass(dest.GetHeight(), WorkersFor(source, dest), projectRow, progress,
               [&](int y) { return y * 100.0 / (rows.size() + 0.5); });
    return dest;
}

// Has a resampler of byte planes work from an `ie1g` source into an `ie24RGB` destination.
void ThroughGrayPlanes(const TIEBitmap& source, TIEBitmap& dest, const auto& resample) {
    const QSize sourceSize = source.GetSize();
    const QSize destSize = dest.GetSize();
    TIEBitmap expanded = NewBitmap(sourceSize, ie8g);
    RunRowPass(sourceSize.height(), WorkersFor(source, expanded), [&](int y) {
        const std::uint8_t* from = source.GetScanLine(y);
        std::uint8_t* to = expanded.GetScanLine(y);
        for (int x = 0; x < sourceSize.width(); ++x) to[x] = IETestRowBit(from, x) ? 255 : 0;
    });

    TIEBitmap gray = NewBitmap(destSize, ie8g);
    resample(expanded, gray);

    PrepareDestination(dest, ie24RGB);
    for (int y = 0; y < destSize.height(); ++y) {
        const std::uint8_t* from = gray.GetScanLine(y);
        std::transform(from, from + destSize.width(), dest.Row<TRGB>(y), GrayRGB);
    }
}

// The lines around `origin + center`, kept within the `size` lines of the picture.
Block AverageBlock(int origin, double center, double before, double after, int size) {
    const auto line = [=](double offset) { return std::clamp(origin + std::max(Trunc(offset), 0), 0, size - 1); };
    return {line(center - before), line(center + after)};
}

}  // namespace

void _Resample1BitEx(const TIEBitmap& source, TIEBitmap& dest, TResampleFilter filter) {
    if (source.IsEmpty() || dest.IsEmpty()) return;
    if (filter == rfProjectBW || filter == rfProjectWB) {
        IEProject1BitTo1Bit(source, dest, filter == rfProjectWB);
    } else if (IsKernelFilter(filter)) {
        ThroughGrayPlanes(source, dest, [=](auto& from, auto& to) { ResampleByKernel(from, to, filter); });
    } else {
        IEResample1BitToGrayLinear(source, dest);
    }
}

TIEBitmap& IEProject24To1Bit(const TIEBitmap& source, TIEBitmap& dest, bool whiteWins,
                             const TIEProgressEvent& progress) {
    return Project(source, dest, whiteWins, progress, [=](const std::uint8_t* row, std::ptrdiff_t x) {
        const auto [darkest, lightest] = std::minmax({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
        return whiteWins ? darkest > 128 : lightest < 128;
    });
}

TIEBitmap& IEProject1BitTo1Bit(const TIEBitmap& source, TIEBitmap& dest, bool whiteWins,
                               const TIEProgressEvent& progress) {
    return Project(source, dest, whiteWins, progress,
                   [=](const std::uint8_t* row, int x) { return IETestRowBit(row, x) == whiteWins; });
}

void IEResample1BitToGrayLinear(const TIEBitmap& source, TIEBitmap& dest, const TIEProgressEvent& progress) {
    if (source.IsEmpty() || dest.IsEmpty()) return;
    if (source.GetSize() == dest.GetSize()) {
        dest.Assign(source);
    } else if (dest.GetWidth() < source.GetWidth() && dest.GetHeight() < source.GetHeight()) {
        IEResample1BitToGray(source, dest, 0, 0, source.GetWidth() - 1, source.GetHeight() - 1);
    } else {
        ThroughGrayPlanes(source, dest, [&](auto& from, auto& to) { InterpolatePlane(from, to, progress); });
    }
}

void IEResample1BitToGray(const TIEBitmap& source, TIEBitmap& dest, int x1, int y1, int x2, int y2) {
    if (source.IsEmpty() || dest.IsEmpty() || x2 < x1 || y2 < y1) return;
    PrepareDestination(dest, ie24RGB);
    const QSize sourceSize = source.GetSize();
    const double stepX = (x2 - x1 + 1.0) / dest.GetWidth();
    const double stepY = (y2 - y1 + 1.0) / dest.GetHeight();

    std::vector<Block> columns(dest.GetWidth());
    for (int x = 0; x < dest.GetWidth(); ++x) {
        columns[x] = AverageBlock(x1, x * stepX, stepX / 2, stepX / 2, sourceSize.width());
    }

    // whiteBefore[x]: the white pixels of the row block that lie left of column x.
    auto averageRow = [&, whiteBefore = std::vector<std::int64_t>(sourceSize.width() + 1)](int y) mutable {
        const Block rows = AverageBlock(y1, y * stepY, stepY / 2, Trunc(stepY) / 2.0, sourceSize.height());
        std::ranges::fill(whiteBefore, 0);
        for (int sourceY = rows.First; sourceY <= rows.Last; ++sourceY) {
            const std::uint8_t* from = source.GetScanLine(sourceY);
            for (int x = columns.front().First; x <= columns.back().Last; ++x)
                whiteBefore[x + 1] += IETestRowBit(from, x);
        }
        std::partial_sum(whiteBefore.begin(), whiteBefore.end(), whiteBefore.begin());

        std::ranges::transform(columns, dest.Row<TRGB>(y), [&](Block block) {
            const std::int64_t white = whiteBefore[block.Last + 1] - whiteBefore[block.First];
            const std::int64_t all = std::int64_t{block.Last - block.First + 1} * (rows.Last - rows.First + 1);
            return GrayRGB(static_cast<int>(255 * white / all));
        });
    };
    RunRowPass(dest.GetHeight(), WorkersFor(source, dest), averageRow);
}

}  // namespace qm

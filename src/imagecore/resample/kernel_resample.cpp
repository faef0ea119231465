#include "imagecore/resample/kernel_resample.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "imagecore/bitmap/staging.h"
#include "imagecore/filter/weighted_sum.h"
#include "imagecore/resample/box_rows.h"
#include "imagecore/resample/resample_kernels.h"
#include "imagecore/threads/row_pass.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr int kUnitWeight = 256;

// The horizontal pass takes this many rows at a time and lays them out by columns. A column is then one run of
// bytes, as a row is for the vertical pass, and one vectorised loop serves both.
constexpr int kBandRows = 32;

struct TIEResampleContributor {
    int Index;
    int Weight;
};

// The source lines (rows or columns) that make up one destination line.
struct TIEResampleContributorList {
    std::vector<TIEResampleContributor> Items;
    std::int64_t WeightSum = 0;  // positive, because every kernel's central lobe outweighs the rest
};

int Mirrored(int index, int size) {
    const int mirrored = index < size ? std::abs(index) : size - 1 - (index - size);
    return std::clamp(mirrored, 0, size - 1);
}

std::vector<TIEResampleContributorList> BuildContributors(int sourceSize, int destSize, const ResampleKernel& kernel) {
    const bool singleLine = sourceSize == 1 || destSize == 1;
    const double scale = singleLine ? 1.0 * destSize / sourceSize : (destSize - 1.0) / (sourceSize - 1);
    const double widening = scale < 1 ? 1 / scale : 1;
    const double support = scale < 1 ? kernel.Support / scale : kernel.Support;

    const auto sample = [&](double center, double attenuation) {
        TIEResampleContributorList list;
        for (int j = Floor(center - support), last = Ceil(center + support); j <= last; ++j) {
            const int weight = Round(kernel.Function((center - j) / widening) * kUnitWeight / attenuation);
            if (weight == 0) continue;
            list.Items.push_back({Mirrored(j, sourceSize), weight});
            list.WeightSum += weight;
        }
        return list;
    };

    std::vector<TIEResampleContributorList> lists(destSize);
    for (int i = 0; i < destSize; ++i) {
        lists[i] = sample(i / scale, widening);
        // In a reduction by several hundred, every attenuated weight rounds to 0.
        if (lists[i].Items.empty()) lists[i] = sample(i / scale, 1);
    }
    return lists;
}

// Mixes lines that lie `stride` bytes apart.
class LineMixer {
public:
    void Mix(const TIEResampleContributorList& list, const std::uint8_t* firstLine, std::ptrdiff_t stride,
             ByteSpan dest) {
        runs_.resize(list.Items.size());
        std::ranges::transform(list.Items, runs_.begin(), [=](TIEResampleContributor item) {
            return WeightedRun{firstLine + item.Index * stride, item.Weight};
        });
        WeightedSum(runs_, 0, list.WeightSum, dest);
    }

private:
    std::vector<WeightedRun> runs_;
};

template <int Channels>
void ResampleHorizontally(const TIEBitmap& source, const TIEWorkBitmap& work, const ResampleKernel& kernel, int workers,
                          const TIEProgressEvent& progress, double percentPerRow) {
    constexpr std::size_t kColumnBytes = kBandRows * Channels;
    constexpr std::size_t kPaddedPixelBytes = Channels == 3 ? 4 : Channels;  // one move rather than two
    const int width = source.GetWidth();
    const int height = source.GetHeight();
    const auto lists = BuildContributors(width, work.GetWidth(), kernel);

    auto resampleBand = [&, band = Bytes(), columns = Bytes(), mixer = LineMixer()](int bandIndex) mutable {
        const int top = bandIndex * kBandRows;
        const int rows = std::min(kBandRows, height - top);
        const std::size_t rowBytes = std::size_t{1} * width * Channels;
        // A row of a picture kept on a file is at hand only until the next one is asked for: the band's rows are
        // copied out first.
        std::array<const std::uint8_t*, kBandRows> sourceRows{};
        std::array<std::uint8_t*, kBandRows> workRows{};
        band.resize(kBandRows * rowBytes);
        columns.resize(width * kColumnBytes);
        for (int row = 0; row < rows; ++row) {
            std::memcpy(&band[row * rowBytes], source.GetScanLine(top + row), rowBytes);
            sourceRows[row] = &band[row * rowBytes];
            workRows[row] = work.GetScanLine(top + row);
        }
        // Column by column, so that the writes go in order and each of the band's rows is read in order. A pixel
        // that another follows is copied with the next one's first byte, which the next copy puts right.
        const auto layOutColumn = [&]<std::size_t Bytes>(int x) {
            std::uint8_t* to = &columns[x * kColumnBytes];
            for (int row = 0; row < rows; ++row) {
                std::memcpy(to + row * Channels, sourceRows[row] + x * Channels, Bytes);
            }
        };
        for (int x = 0; x + 1 < width; ++x) layOutColumn.template operator()<kPaddedPixelBytes>(x);
        layOutColumn.template operator()<Channels>(width - 1);

        std::array<std::uint8_t, kColumnBytes + kPaddedPixelBytes - Channels> column{};
        const auto mixColumn = [&]<std::size_t Bytes>(std::size_t x) {
            mixer.Mix(lists[x], columns.data(), kColumnBytes, {column.data(), kColumnBytes});
            for (int row = 0; row < rows; ++row) {
                std::memcpy(workRows[row] + x * Channels, &column[row * Channels], Bytes);
            }
        };
        for (std::size_t x = 0; x + 1 < lists.size(); ++x) mixColumn.template operator()<kPaddedPixelBytes>(x);
        mixColumn.template operator()<Channels>(lists.size() - 1);
    };
    RunRowPass(CeilDiv(height, kBandRows), workers, resampleBand, OnlyChanges(progress),
               [&](int band) { return std::min((band + 1) * kBandRows, height) * percentPerRow; });
}

void ResampleVertically(const TIEWorkBitmap& work, TIEBitmap& dest, const ResampleKernel& kernel, int workers,
                        const TIEProgressEvent& progress, double percentPerRow) {
    const auto lists = BuildContributors(work.GetHeight(), dest.GetHeight(), kernel);
    const std::size_t rowBytes = std::size_t{1} * work.GetWidth() * (work.GetBitsPerPixel() / 8);
    auto resampleRow = [&, mixer = LineMixer()](int y) mutable {
        mixer.Mix(lists[y], work.GetScanLine(0), -work.GetRowLen(), {dest.GetScanLine(y), rowBytes});
    };
    RunRowPass(dest.GetHeight(), workers, resampleRow, OnlyChanges(progress),
               [&](int y) { return (work.GetHeight() + y + 1) * percentPerRow; });
}

// Whether each list gives all its lines one weight, as the box's lists do.
bool EvenlyWeighted(const std::vector<TIEResampleContributorList>& lists) {
    return std::ranges::all_of(lists, [](const TIEResampleContributorList& list) {
        return std::ranges::all_of(
            list.Items, [&](TIEResampleContributor item) { return item.Weight == list.Items.front().Weight; });
    });
}

// A reduction on both axes by lists of even weights, a destination row at a time: each source row that the row's
// list names is resampled across as the horizontal pass does it, into the worker's own rows, which are then mixed as
// the vertical pass mixes the rows of its work bitmap. With one weight w in a list of weight sum W, the weighted sum
// w v1 + w v2 + ... is w (v1 + v2 + ...), and (w s) div W is what the pass stores; where the list is the two columns
// 2x and 2x + 1 and W = 2 w, that is s div 2, which a row loop does many at a time.
template <int Channels>
void ResampleEvenly(const TIEBitmap& source, TIEBitmap& dest, const std::vector<TIEResampleContributorList>& columns,
                    const std::vector<TIEResampleContributorList>& rows, int workers, const TIEProgressEvent& progress,
                    double percentPerRow) {
    const std::size_t destCount = std::size_t{Channels} * dest.GetWidth();
    // The runs of destination columns that halve pairs, as (first, end).
    std::vector<std::pair<int, int>> pairRuns;
    for (int x = 0; x < static_cast<int>(columns.size()); ++x) {
        const auto& items = columns[x].Items;
        const bool halves = items.size() == 2 && items[0].Index == 2 * x && items[1].Index == 2 * x + 1 &&
                            columns[x].WeightSum == 2 * std::int64_t{items[0].Weight};
        if (!halves) continue;
        if (!pairRuns.empty() && pairRuns.back().second == x) {
            ++pairRuns.back().second;
        } else {
            pairRuns.emplace_back(x, x + 1);
        }
    }
    const auto resampleAcross = [&](const std::uint8_t* row, std::uint8_t* out) {
        std::size_t x = 0;
        const auto general = [&](std::size_t end) {
            for (; x < end; ++x) {
                const TIEResampleContributorList& list = columns[x];
                const std::int64_t weight = list.Items.front().Weight;
                for (int c = 0; c < Channels; ++c) {
                    std::int64_t sum = 0;
                    for (const TIEResampleContributor item : list.Items) sum += row[item.Index * Channels + c];
                    out[x * Channels + c] = ClampByte(weight * sum / list.WeightSum);
                }
            }
        };
        for (const auto& [first, end] : pairRuns) {
            general(first);
            HalvePairs8(row + std::size_t{2} * Channels * first, std::size_t{Channels} * (end - first), Channels,
                        out + std::size_t{Channels} * first);
            x = end;
        }
        general(columns.size());
    };
    const int sourceHeight = source.GetHeight();
    const int height = dest.GetHeight();
    auto resampleRow = [&, across = std::vector<Bytes>(), runs = std::vector<WeightedRun>()](int y) mutable {
        const TIEResampleContributorList& list = rows[y];
        across.resize(std::max(across.size(), list.Items.size()));
        runs.clear();
        for (std::size_t k = 0; k < list.Items.size(); ++k) {
            across[k].resize(destCount);
            resampleAcross(source.GetScanLine(list.Items[k].Index), across[k].data());
            runs.push_back({across[k].data(), list.Items[k].Weight});
        }
        WeightedSum(runs, 0, list.WeightSum, {dest.GetScanLine(y), destCount});
    };
    // The whole range of the two passes' progress, spread over the destination rows.
    RunRowPass(height, workers, resampleRow, OnlyChanges(progress),
               [&](int y) { return (sourceHeight + height) * ((y + 1.0) / height) * percentPerRow; });
}

}  // namespace

void ResampleByKernel(const TIEBitmap& source, TIEBitmap& dest, TResampleFilter filter,
                      const TIEProgressEvent& progress) {
    if (source.IsEmpty() || dest.IsEmpty()) return;
    assert(IsKernelFilter(filter) && source.GetBitCount() == dest.GetBitCount());

    const ResampleKernel& kernel = IEResampleFilterTable[filter - rfTriangle];
    const int workers = WorkersFor(source, dest);
    const double percentPerRow = 100 / (source.GetHeight() + dest.GetHeight() + 0.5);
    if (dest.GetWidth() < source.GetWidth() && dest.GetHeight() < source.GetHeight()) {
        const auto columns = BuildContributors(source.GetWidth(), dest.GetWidth(), kernel);
        const auto rows = BuildContributors(source.GetHeight(), dest.GetHeight(), kernel);
        if (EvenlyWeighted(columns) && EvenlyWeighted(rows)) {
            const auto reduce = source.GetBitCount() == 24 ? ResampleEvenly<3> : ResampleEvenly<1>;
            return reduce(source, dest, columns, rows, workers, progress, percentPerRow);
        }
    }
    const TIEWorkBitmap work = NewWorkBitmap({dest.GetWidth(), source.GetHeight()}, source.GetBitCount());
    const auto horizontalPass = source.GetBitCount() == 24 ? ResampleHorizontally<3> : ResampleHorizontally<1>;
    horizontalPass(source, work, kernel, workers, progress, percentPerRow);
    ResampleVertically(work, dest, kernel, workers, progress, percentPerRow);
}

}  // namespace qm

#include "imagecore/quantize/median_cut.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <vector>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/color_words.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr int kDroppedBits = 3;
constexpr int kBins = 256 >> kDroppedBits;
constexpr int kCells = kBins * kBins * kBins;
constexpr std::size_t kMaxBoxes = 256;

// The bins of red, green and blue, in that order.
using Cell = std::array<int, 3>;

int CellIndex(const Cell& cell) {
    return (cell[0] * kBins + cell[1]) * kBins + cell[2];
}

int CellIndex(TRGB color) {
    return CellIndex(Cell{color.R >> kDroppedBits, color.G >> kDroppedBits, color.B >> kDroppedBits});
}

struct TIEMedianCutBox {
    Cell Low{};
    Cell High{kBins, kBins, kBins};  // exclusive
    std::int64_t Count = 0;
    std::array<std::array<std::int64_t, kBins>, 3> Projection{};  // the pixels in each bin of each channel
    std::array<double, 3> Mean{};
    double Variance = 0;  // weighted by the box's share of all pixels

    void ForEachCell(const auto& visit) const {
        for (int red = Low[0]; red < High[0]; ++red) {
            for (int green = Low[1]; green < High[1]; ++green) {
                for (int blue = Low[2]; blue < High[2]; ++blue) visit(Cell{red, green, blue});
            }
        }
    }

    // The box holds at least one pixel.
    void ShrinkToContent() {
        for (int c = 0; c < 3; ++c) {
            while (Projection[c][Low[c]] == 0) ++Low[c];
            while (Projection[c][High[c] - 1] == 0) --High[c];
        }
    }
};

using Halves = std::array<TIEMedianCutBox, 2>;

// The last bin of the lower half in the cut along `channel` that separates the box best; nothing if there is none.
std::optional<int> BestCut(const TIEMedianCutBox& box, int channel) {
    const auto& counts = box.Projection[channel];
    const double mean = box.Mean[channel];
    const int start = Round((box.Low[channel] + mean) / 2);
    const int end = Round((mean + box.High[channel]) / 2);

    std::int64_t below = std::accumulate(counts.begin(), counts.begin() + start, std::int64_t{0});
    double moment = 0;
    double bestScore = -1;
    std::optional<int> best;
    for (int bin = start; bin <= end; ++bin) {
        below += counts[bin];
        if (below == box.Count) break;
        moment += 1.0 * counts[bin] * bin / box.Count;
        const double score = 1.0 * below / (box.Count - below) * ((mean - moment) * (mean - moment));
        if (score <= bestScore) continue;
        bestScore = score;
        best = below > 0 ? std::optional(bin) : std::nullopt;
    }
    return best;
}

class TIEMedianCutState {
public:
    explicit TIEMedianCutState(const TIEBitmap& bitmap) : totalPixels_(1.0 * bitmap.GetWidth() * bitmap.GetHeight()) {
        for (int y = 0; y < bitmap.GetHeight(); ++y) {
            for (const TRGB color : std::span(bitmap.Row<TRGB>(y), bitmap.GetWidth())) ++histogram_[CellIndex(color)];
        }
    }

    std::vector<TIEMedianCutBox> Cut(std::size_t maxBoxes) const {
        std::vector<TIEMedianCutBox> boxes{MakeBox({}, {kBins, kBins, kBins})};
        while (boxes.size() < maxBoxes) {
            TIEMedianCutBox& widest = *std::ranges::max_element(boxes, {}, &TIEMedianCutBox::Variance);
            if (widest.Variance <= 0) break;
            if (const auto halves = Split(widest)) {
                widest = halves->front();
                boxes.push_back(halves->back());
            } else {
                widest.Variance = 0;
            }
        }
        return boxes;
    }

private:
    TIEMedianCutBox MakeBox(Cell low, Cell high) const {
        TIEMedianCutBox box{low, high};
        box.ForEachCell([&](const Cell& cell) {
            const std::int64_t count = histogram_[CellIndex(cell)];
            box.Count += count;
            for (int c = 0; c < 3; ++c) box.Projection[c][cell[c]] += count;
        });
        if (box.Count == 0) return box;
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            double squares = 0;
            for (int bin = low[c]; bin < high[c]; ++bin) {
                sum += 1.0 * bin * box.Projection[c][bin];
                squares += 1.0 * bin * bin * box.Projection[c][bin];
            }
            box.Mean[c] = sum / box.Count;
            box.Variance += squares - box.Mean[c] * box.Mean[c] * box.Count;
        }
        box.Variance /= totalPixels_;
        return box;
    }

    // Along the channel that leaves the least variance.
    std::optional<Halves> Split(const TIEMedianCutBox& box) const {
        const auto variance = [](const Halves& halves) { return halves[0].Variance + halves[1].Variance; };
        std::optional<Halves> best;
        for (int channel = 0; channel < 3; ++channel) {
            const auto cut = BestCut(box, channel);
            if (!cut) continue;
            Cell lowerEnd = box.High;
            Cell upperStart = box.Low;
            lowerEnd[channel] = upperStart[channel] = *cut + 1;
            const Halves halves{MakeBox(box.Low, lowerEnd), MakeBox(upperStart, box.High)};
            if (!best || variance(halves) < variance(*best)) best = halves;
        }
        if (best) std::ranges::for_each(*best, &TIEMedianCutBox::ShrinkToContent);
        return best;
    }

    std::vector<std::int64_t> histogram_ = std::vector<std::int64_t>(kCells);
    double totalPixels_;
};

class BoxLookup final : public PaletteLookup {
public:
    explicit BoxLookup(std::span<const TIEMedianCutBox> boxes) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            boxes[i].ForEachCell([&](const Cell& cell) { indexMap_[CellIndex(cell)] = static_cast<std::uint8_t>(i); });
        }
    }

    int IndexOf(TRGB color) const override { return indexMap_[CellIndex(color)]; }

private:
    std::array<std::uint8_t, kCells> indexMap_{};
};

TRGB MeanColor(const TIEMedianCutBox& box) {
    const auto level = [&](int channel) { return Round(box.Mean[channel]) << kDroppedBits; };
    return IEMakeRGB(level(0), level(1), level(2));
}

}  // namespace

std::unique_ptr<PaletteLookup> StdQuantCreate(const TIEBitmap& bitmap, std::span<TRGB> palette) {
    const auto boxes = TIEMedianCutState(bitmap).Cut(std::min(palette.size(), kMaxBoxes));
    if (!palette.empty()) std::ranges::transform(boxes, palette.begin(), MeanColor);
    return std::make_unique<BoxLookup>(boxes);
}

}  // namespace qm

#include "imagecore/quantize/neural_quant.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/color_words.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// Everything is fixed point; these are the fraction bits.
constexpr int kColorBits = 4;
constexpr int kRateBits = 10;
constexpr int kFalloffBits = 8;
constexpr int kRadiusBits = 6;
constexpr int kShareBits = 16;
constexpr int kDecayBits = 10;  // a neuron forgets 1/1024 of its share of wins with every sample

constexpr int kCycles = 100;
constexpr int kMaxSampleFactor = 30;

int SampleFactor(int quality, std::int64_t pixels) {
    if (quality != -1) return Trunc((100 - std::clamp(quality, 0, 100)) / 100.0 * 29) + 1;
    if (pixels < 2000) return 1;
    return std::clamp(Round((pixels - 2000) * 13.0 / 148000 + 2), 1, kMaxSampleFactor);
}

// A prime that does not divide the length spreads the samples over the whole picture.
int SampleStep(std::int64_t pixels) {
    for (const int prime : {499, 491, 487}) {
        if (pixels % prime != 0) return prime;
    }
    return 503;
}

// Blue, green and red.
using Position = std::array<int, 3>;

struct Neuron {
    Position Color;
    int Share;     // how often it has lately been the nearest
    int Bias = 0;  // the head start that it gets for having been left out

    void MoveToward(const Position& sample, int strength, int unit) {
        for (int c = 0; c < 3; ++c) Color[c] -= (Color[c] - sample[c]) * strength / unit;
    }

    TRGB ToRGB() const {
        const auto level = [&](int c) { return ClampByte((Color[c] + (1 << (kColorBits - 1))) >> kColorBits); };
        return IEMakeRGB(level(2), level(1), level(0));
    }
};

class TIENeuralQuantNet {
public:
    explicit TIENeuralQuantNet(int size) : radius_(size / 8 << kRadiusBits) {
        for (int i = 0; i < size; ++i) {
            const int level = static_cast<int>(std::int64_t{i} * (256 << kColorBits) / size);
            neurons_.push_back({{level, level, level}, (1 << kShareBits) / size});
        }
        UpdateNeighbourhood();
    }

    void Learn(const TIEBitmap& bitmap, int quality) {
        const int width = bitmap.GetWidth();
        const std::int64_t pixels = std::int64_t{width} * bitmap.GetHeight();
        const int factor = SampleFactor(quality, pixels);
        const int step = SampleStep(pixels);
        const std::int64_t samples = pixels / factor;
        const std::int64_t samplesPerCycle = std::max<std::int64_t>(samples / kCycles, 1);

        std::int64_t position = 0;
        for (std::int64_t taken = 1; taken <= samples; ++taken) {
            const TRGB color = bitmap.Row<TRGB>(static_cast<int>(position / width))[position % width];
            Train({color.B << kColorBits, color.G << kColorBits, color.R << kColorBits});
            position = (position + step) % pixels;
            if (taken % samplesPerCycle != 0) continue;
            rate_ -= rate_ / (30 + (factor - 1) / 3);
            radius_ -= radius_ / 30;
            UpdateNeighbourhood();
        }
    }

    void WritePalette(std::span<TRGB> palette) const {
        std::ranges::transform(neurons_, palette.begin(), &Neuron::ToRGB);
    }

private:
    void UpdateNeighbourhood() {
        const std::int64_t reach = radius_ >> kRadiusBits;
        pull_.resize(reach);
        for (std::int64_t i = 0; i < reach; ++i) {
            pull_[i] = rate_ * static_cast<int>(((reach * reach - i * i) << kFalloffBits) / (reach * reach));
        }
    }

    void Train(const Position& sample) {
        constexpr int kPullUnit = 1 << (kRateBits + kFalloffBits);
        const std::size_t winner = Contest(sample);
        neurons_[winner].MoveToward(sample, rate_, 1 << kRateBits);
        for (std::size_t i = 1; i < pull_.size(); ++i) {
            if (winner + i < neurons_.size()) neurons_[winner + i].MoveToward(sample, pull_[i], kPullUnit);
            if (winner >= i) neurons_[winner - i].MoveToward(sample, pull_[i], kPullUnit);
        }
    }

    // The nearest neuron is charged with the sample, but the one that is nearest after its head start wins it.
    std::size_t Contest(const Position& sample) {
        int nearestDistance = std::numeric_limits<int>::max();
        int winnerDistance = nearestDistance;
        std::size_t nearest = 0;
        std::size_t winner = 0;
        for (std::size_t i = 0; i < neurons_.size(); ++i) {
            Neuron& neuron = neurons_[i];
            int distance = 0;
            for (int c = 0; c < 3; ++c) distance += std::abs(neuron.Color[c] - sample[c]);
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = i;
            }
            if (const int biased = distance - (neuron.Bias >> (kShareBits - kColorBits)); biased < winnerDistance) {
                winnerDistance = biased;
                winner = i;
            }
            const int forgotten = neuron.Share >> kDecayBits;
            neuron.Share -= forgotten;
            neuron.Bias += forgotten << kDecayBits;
        }
        neurons_[nearest].Share += 1 << (kShareBits - kDecayBits);
        neurons_[nearest].Bias -= 1 << kShareBits;
        return winner;
    }

    std::vector<Neuron> neurons_;
    int rate_ = 1 << kRateBits;
    int radius_;
    std::vector<int> pull_;  // on the winner's neighbours, by their distance along the chain
};

// Searches outward from the colour's green, until the difference in green alone rules the rest out.
class GreenSortedLookup final : public PaletteLookup {
public:
    explicit GreenSortedLookup(std::span<const TRGB> palette) {
        for (const TRGB color : palette) entries_.push_back({color, static_cast<int>(entries_.size())});
        // A selection sort, because the order that it gives equal greens decides between equally near entries.
        for (auto first = entries_.begin(); first != entries_.end(); ++first) {
            std::iter_swap(first, std::ranges::min_element(first, entries_.end(), {}, &Entry::Green));
        }
        const int last = static_cast<int>(entries_.size()) - 1;
        for (int green = 0; green < 256; ++green) {
            const auto run = std::ranges::equal_range(entries_, green, {}, &Entry::Green);
            const auto indexOf = [&](auto entry) { return std::min(static_cast<int>(entry - entries_.begin()), last); };
            start_[green] = (indexOf(run.begin()) + indexOf(run.end())) / 2;
        }
    }

    int IndexOf(TRGB color) const override {
        int best = -1;
        int bestDistance = 1000;
        // False when no entry further out on that side can be nearer.
        const auto consider = [&](const Entry& entry) {
            const int greenDistance = std::abs(entry.Color.G - color.G);
            if (greenDistance >= bestDistance) return false;
            const int distance = greenDistance + std::abs(entry.Color.B - color.B) + std::abs(entry.Color.R - color.R);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = entry.Index;
            }
            return true;
        };
        const int count = static_cast<int>(entries_.size());
        for (int up = start_[color.G], down = up - 1; up < count || down >= 0;) {
            if (up < count) up = consider(entries_[up]) ? up + 1 : count;
            if (down >= 0) down = consider(entries_[down]) ? down - 1 : -1;
        }
        return best;
    }

private:
    struct Entry {
        TRGB Color;
        int Index;

        int Green() const { return Color.G; }
    };

    std::vector<Entry> entries_;
    std::array<int, 256> start_{};
};

}  // namespace

std::unique_ptr<PaletteLookup> NeuralQuantCreate(const TIEBitmap& bitmap, std::span<TRGB> palette, int quality) {
    TIENeuralQuantNet net(static_cast<int>(palette.size()));
    net.Learn(bitmap, quality);
    net.WritePalette(palette);
    return std::make_unique<GreenSortedLookup>(palette);
}

}  // namespace qm

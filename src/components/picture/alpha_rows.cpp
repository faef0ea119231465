#include "components/picture/alpha_rows.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/arithmetic.h"

namespace qm::formpicture {
namespace {

constexpr int kWhole = 256;

// Two channels share each multiplication. `weight` is that of `first`, from 0 to 256.
QRgb Mix(QRgb first, QRgb second, unsigned weight) {
    constexpr QRgb kPair = 0x00FF00FF;
    const auto mixPair = [weight](QRgb a, QRgb b) {
        return ((a & kPair) * weight + (b & kPair) * (kWhole - weight) + 0x007F007F) >> 8 & kPair;
    };
    return mixPair(first, second) | mixPair(first >> 8, second >> 8) << 8;
}

struct Tap {
    int Index;
    int Weight;
};
// The source pixels, relative to the source rectangle, that make one target pixel. Their weights add up to 256.
using Taps = std::vector<Tap>;

Taps InterpolatingTaps(int target, double scale, int sourceLength, bool bilinear) {
    const double position = std::clamp((target + 0.5) / scale - 0.5, 0.0, sourceLength - 1.0);
    if (!bilinear) return {{Round(position), kWhole}};
    const int before = Floor(position);
    const int weightAfter = Round((position - before) * kWhole);
    if (weightAfter == 0) return {{before, kWhole}};
    return {{before, kWhole - weightAfter}, {before + 1, weightAfter}};
}

Taps AveragingTaps(int target, double scale, int sourceLength) {
    const double start = target / scale;
    const double end = (target + 1) / scale;
    Taps taps;
    double carried = 0;
    int total = 0;
    for (int index = Floor(start); index < std::min(Ceil(end), sourceLength); ++index) {
        carried += scale * kWhole * (std::min(index + 1.0, end) - std::max<double>(index, start));
        const int weight = Round(carried);
        carried -= weight;
        total += weight;
        if (weight > 0) taps.push_back({index, weight});
    }
    if (taps.empty()) return {{std::min(Floor((start + end) / 2), sourceLength - 1), kWhole}};
    taps[taps.size() / 2].Weight += kWhole - total;
    return taps;
}

std::vector<Taps> MapAxis(int first, int count, int targetLength, int sourceLength, bool bilinear) {
    const double scale = static_cast<double>(targetLength) / sourceLength;
    std::vector<Taps> table;
    for (int target = first; target < first + count; ++target) {
        table.push_back(scale >= 1 ? InterpolatingTaps(target, scale, sourceLength, bilinear)
                                   : AveragingTaps(target, scale, sourceLength));
    }
    return table;
}

class Resampler {
public:
    Resampler(const QImage& image, const QRect& source, std::vector<Taps> columns)
        : image_(image), source_(source), columns_(std::move(columns)), row_(columns_.size()) {}

    // Rounds after each of its two steps.
    std::span<const QRgb> Interpolate(const Taps& rows) {
        const QRgb* upper = SourceRow(rows.front().Index);
        const QRgb* lower = SourceRow(rows.back().Index);
        const auto between = [&](const Tap& column) {
            return Mix(upper[column.Index], lower[column.Index], rows.front().Weight);
        };
        std::ranges::transform(columns_, row_.begin(), [&](const Taps& taps) {
            return Mix(between(taps.front()), between(taps.back()), taps.front().Weight);
        });
        return row_;
    }

    // Rounds once, at the end.
    std::span<const QRgb> Average(const Taps& rows) {
        sums_.assign(source_.width(), {});
        for (const Tap& tap : rows) {
            const QRgb* pixel = SourceRow(tap.Index);
            for (Sums& sums : sums_) {
                for (int channel = 0; channel < 4; ++channel)
                    sums[channel] += (*pixel >> 8 * channel & 0xFF) * tap.Weight;
                ++pixel;
            }
        }
        std::ranges::transform(columns_, row_.begin(), [this](const Taps& taps) { return AverageColumns(taps); });
        return row_;
    }

private:
    using Sums = std::array<std::uint32_t, 4>;

    const QRgb* SourceRow(int index) const {
        return reinterpret_cast<const QRgb*>(image_.constScanLine(source_.top() + index)) + source_.left();
    }

    QRgb AverageColumns(const Taps& taps) const {
        QRgb pixel = 0;
        for (int channel = 0; channel < 4; ++channel) {
            std::uint32_t sum = 0x7F00;
            for (const Tap& tap : taps) sum += sums_[tap.Index][channel] * tap.Weight;
            pixel |= sum >> 16 << 8 * channel;
        }
        return pixel;
    }

    const QImage& image_;
    QRect source_;
    std::vector<Taps> columns_;
    std::vector<QRgb> row_;
    std::vector<Sums> sums_;
};

}  // namespace

void BlendRow(std::span<const QRgb> source, std::span<QRgb> destination, std::uint8_t opacity) {
    std::ranges::transform(source, destination, destination.begin(), [opacity](QRgb over, QRgb under) {
        // A product divided by 255 never lies halfway between two integers.
        const unsigned alpha = (qAlpha(over) * opacity + 127) / 255;
        if (alpha == 0) return under;
        if (alpha == 255) return over;
        return Mix(over, under, alpha + (alpha >= 128)) & RGB_MASK;
    });
}

void Resample(const QImage& image, const Stretch& stretch,
              const std::function<void(int y, std::span<const QRgb>)>& putRow) {
    const auto& [source, target, visible, bilinear] = stretch;
    const bool enlarging = target.width() >= source.width() && target.height() >= source.height();
    const bool smooth = bilinear || !enlarging;
    const QPoint first = visible.topLeft() - target.topLeft();
    Resampler resampler(image, source, MapAxis(first.x(), visible.width(), target.width(), source.width(), smooth));
    int y = visible.top();
    for (const Taps& rows : MapAxis(first.y(), visible.height(), target.height(), source.height(), smooth)) {
        putRow(y++, enlarging ? resampler.Interpolate(rows) : resampler.Average(rows));
    }
}

}  // namespace qm::formpicture

#include "imagecore/bitmap/row_sampler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "imagecore/bitmap/display_range.h"
#include "imagecore/bitmap/pixel_traits.h"
#include "imagecore/color/cmyk.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

double ContrastFactor(double contrast) {
    return contrast < 0 ? 1 - std::sqrt(-contrast) / 10 : contrast / 10 + 1;
}

std::uint8_t AdjustByte(std::int64_t level, std::int64_t offset, double contrast) {
    return ClampByte((level + offset - 128) * Trunc(contrast * 65536) / 65536 + 128);
}

std::uint8_t AdjustWord(double level, int offset, double contrast) {
    return ClampByte(Trunc((level + offset - 32768) * contrast + 32768) >> 8);
}

}  // namespace

RowSampler::RowSampler(const TIEBitmap& source, std::span<const int> columns, SampleAdjustments adjustments)
    : source_(source),
      columns_(columns),
      consecutive_(std::ranges::adjacent_find(columns, [](int a, int b) { return b != a + 1; }) == columns.end()),
      adjustments_(adjustments),
      contrast_(ContrastFactor(source.Contrast)) {
    if (!adjustments.Levels) return;
    for (int channel = 0; channel < 3; ++channel) {
        for (int level = 0; level < 256; ++level) {
            const std::uint8_t adjusted = AdjustByte(level, source.ChannelOffset[channel], contrast_);
            levels_[channel][level] = adjustments.Range ? ThroughDisplayRange(adjusted, source) : adjusted;
        }
    }
}

template <class Format>
void RowSampler::RenderRow(const std::uint8_t* pixels) {
    using Pixel = typename Format::Pixel;
    const auto render = [&](auto colorOf) {
        std::ranges::transform(columns_, colors_.begin(), [=](int x) { return colorOf(Format::Load(pixels, x)); });
    };

    if constexpr (Format::kFormat == ie8g || Format::kFormat == ie16g || Format::kFormat == ie32f) {
        if (adjustments_.Range) return render([&](Pixel gray) { return GrayRGB(ThroughDisplayRange(gray, source_)); });
    } else if constexpr (Format::kFormat == ie24RGB || Format::kFormat == ie32RGB) {
        if (adjustments_.Levels) {
            return render([&](Pixel p) { return IEMakeRGB(levels_[0][p.R], levels_[1][p.G], levels_[2][p.B]); });
        }
    } else if constexpr (Format::kFormat == ieRGB48) {
        const auto adjust = [&](int word, int channel) {
            return AdjustWord(word, source_.ChannelOffset[channel], contrast_);
        };
        if (adjustments_.Levels)
            return render([&](Pixel p) { return IEMakeRGB(adjust(p.R, 0), adjust(p.G, 1), adjust(p.B, 2)); });
    } else if constexpr (Format::kFormat == ieCMYK) {
        std::vector<TCMYK> inks(columns_.size());
        std::ranges::transform(columns_, inks.begin(), [=](int x) { return Format::Load(pixels, x); });
        return CmykToRgb(inks, colors_);
    }
    render([palette = source_.GetPalette()](Pixel pixel) { return Format::ToRGB(pixel, palette); });
}

const TRGB* RowSampler::Colors(int row) {
    const TIEPixelFormat format = source_.GetPixelFormat();
    if (format == ie24RGB && consecutive_ && !adjustments_.Levels) return source_.Row<TRGB>(row) + columns_.front();
    if (std::exchange(row_, row) != row) {
        colors_.resize(columns_.size());
        WithPixelFormat(format, [&]<class Format>(Format) { RenderRow<Format>(source_.GetScanLine(row)); });
    }
    return colors_.data();
}

const std::uint8_t* RowSampler::Samples(int row) {
    const std::uint8_t* bytes = source_.GetScanLine(row);
    if (consecutive_) return bytes + columns_.front();
    if (std::exchange(row_, row) != row) {
        samples_.resize(columns_.size());
        std::ranges::transform(columns_, samples_.begin(), [bytes](int x) { return bytes[x]; });
    }
    return samples_.data();
}

}  // namespace qm

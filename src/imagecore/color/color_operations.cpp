#include "imagecore/color/color_operations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/color_words.h"
#include "imagecore/color/gray_rows.h"
#include "imagecore/quantize/quantizer.h"
#include "imagecore/threads/row_pass.h"
#include "platform/arithmetic.h"
#include "platform/rect.h"

namespace qm {
namespace {

// Channel 0 is blue, 1 green and 2 red, wherever the pixel keeps them.
constexpr std::array kChannels24{&TRGB::B, &TRGB::G, &TRGB::R};
constexpr std::array kChannels48{&TRGB48::B, &TRGB48::G, &TRGB48::R};

auto& Channel(TRGB& pixel, int channel) {
    return pixel.*kChannels24[channel];
}

auto& Channel(TRGB48& pixel, int channel) {
    return pixel.*kChannels48[channel];
}

// Calls `visit(y, pixels)` with each row of an `ie24RGB` or `ieRGB48` bitmap; with none of any other.
void ForEachColorRow(TIEBitmap& bitmap, const auto& visit) {
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        if (bitmap.GetPixelFormat() == ie24RGB) visit(y, std::span(bitmap.Row<TRGB>(y), bitmap.GetWidth()));
        if (bitmap.GetPixelFormat() == ieRGB48) visit(y, std::span(bitmap.Row<TRGB48>(y), bitmap.GetWidth()));
    }
}

// As ReadRowRGB, but 16-bit samples are scaled to 8 bits where that one cuts them.
void ReadRowScaled(const TIEBitmap& bitmap, int y, std::span<TRGB> colors) {
    const auto scaled = [](int word) { return Trunc(word / 65535.0 * 255); };
    if (bitmap.GetPixelFormat() == ie16g) {
        std::ranges::transform(std::span(bitmap.Row<std::uint16_t>(y), colors.size()), colors.begin(),
                               [&](int gray) { return GrayRGB(scaled(gray)); });
    } else if (bitmap.GetPixelFormat() == ieRGB48) {
        std::ranges::transform(std::span(bitmap.Row<TRGB48>(y), colors.size()), colors.begin(),
                               [&](TRGB48 c) { return IEMakeRGB(scaled(c.R), scaled(c.G), scaled(c.B)); });
    } else {
        ReadRowRGB(bitmap, y, colors);
    }
}

// `binOf(color)` gives 0..255.
Histogram CountColors(const TIEBitmap& bitmap, const auto& binOf) {
    Histogram histogram{};
    std::vector<TRGB> row(bitmap.GetWidth());
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        ReadRowRGB(bitmap, y, row);
        for (const TRGB color : row) ++histogram[binOf(color)];
    }
    return histogram;
}

Histogram ChannelHistogram(const TIEBitmap& bitmap, int channel) {
    return CountColors(bitmap, [=](TRGB color) { return Channel(color, channel); });
}

// For each level, the share of the pixels up to it, on a scale to 255.
std::array<double, 256> Cumulative(const Histogram& histogram, double pixels) {
    std::array<double, 256> cumulative{};
    double count = 0;
    for (int level = 0; level < 256; ++level) {
        count += histogram[level];
        cumulative[level] = count * 255 / pixels;
    }
    return cumulative;
}

}  // namespace

void IEConvertToGray24(TIEBitmap& bitmap, int x1, int y1, int x2, int y2, const TIEProgressEvent& progress) {
    const TRect area = TRect{x1, y1, x2, y2}.Intersected(BoundsOf(bitmap));
    if (bitmap.GetPixelFormat() != ie24RGB || area.IsEmpty()) return;
    const GrayWeights weights;
    const auto convertRow = [&](int row) {
        GrayRowInPlace(bitmap.GetScanLine(area.Top + row) + std::ptrdiff_t{3} * area.Left, area.Width(), weights);
    };
    RunRowPass(area.Height(), WorkersFor(bitmap), convertRow, progress,
               [&](int row) { return (row + 1) * 100.0 / (area.Height() - 0.5); });
}

void IEReduceColors(TIEBitmap& bitmap, int colors, std::span<TRGB> palette, const TIEProgressEvent& progress) {
    if (bitmap.GetPixelFormat() != ie24RGB || bitmap.IsEmpty() || colors < 1) return;
    std::vector<TRGB> entries(colors);
    const std::size_t shared = std::min(entries.size(), palette.size());
    // Entries that the quantizer does not need stay the caller's.
    std::copy_n(palette.begin(), shared, entries.begin());
    const TIEQuantizer quantizer(bitmap, entries, colors);
    std::copy_n(entries.begin(), shared, palette.begin());

    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    const auto repaintRow = [&](int y) {
        for (TRGB& pixel : std::span(bitmap.Row<TRGB>(y), width)) pixel = entries[quantizer.RGBToIndex(pixel)];
    };
    RunRowPass(height, WorkersFor(bitmap), repaintRow, progress, [&](int y) { return 100 / (height + 0.5) * (y + 1); });
}

Histogram IEGrayHistogram(const TIEBitmap& bitmap) {
    if (bitmap.GetPixelFormat() == ie1g) return CountColors(bitmap, [](TRGB color) { return color.R / 255; });
    return CountColors(bitmap, [](TRGB color) { return ClampByte(IERGBToGray(color)); });
}

TRGB IEAverageColor(const TIEBitmap& bitmap) {
    if (bitmap.IsEmpty()) return GrayRGB(128);
    std::vector<TRGB> row(bitmap.GetWidth());
    std::array<std::int64_t, 3> sumOfRowMeans{};
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        ReadRowScaled(bitmap, y, row);
        for (int c = 0; c < 3; ++c) {
            std::int64_t sum = 0;
            for (TRGB& color : row) sum += Channel(color, c);
            sumOfRowMeans[c] += sum / std::ssize(row);
        }
    }
    TRGB average;
    for (int c = 0; c < 3; ++c) Channel(average, c) = static_cast<std::uint8_t>(sumOfRowMeans[c] / bitmap.GetHeight());
    return average;
}

int IENearestPaletteIndex(std::span<const TRGB> palette, TRGB color) {
    const auto nearest = std::ranges::min_element(palette, {}, [=](TRGB entry) {
        return std::abs(entry.R - color.R) + std::abs(entry.G - color.G) + std::abs(entry.B - color.B);
    });
    return static_cast<int>(nearest - palette.begin());
}

void IEMatchHistogram(const TIEBitmap& reference, TIEBitmap& bitmap) {
    if (reference.GetPixelFormat() != ie24RGB || reference.IsEmpty()) return;
    const double pixels = 1.0 * reference.GetWidth() * reference.GetHeight();
    for (int channel = 0; channel < 3; ++channel) {
        IEMatchChannel(bitmap, channel, ChannelHistogram(reference, channel), pixels);
    }
}

void IEMatchChannel(TIEBitmap& bitmap, int channel, const Histogram& reference, double referencePixels) {
    if (bitmap.IsEmpty()) return;
    const auto own = Cumulative(ChannelHistogram(bitmap, channel), 1.0 * bitmap.GetWidth() * bitmap.GetHeight());
    const auto wanted = Cumulative(reference, referencePixels);

    std::array<int, 256> matched{};
    std::ranges::transform(own, matched.begin(), [&](double share) {
        const auto distance = [equalised = Trunc(share)](double other) { return std::abs(equalised - other); };
        return static_cast<int>(std::ranges::min_element(wanted, {}, distance) - wanted.begin());
    });

    ForEachColorRow(bitmap, [&](int, auto pixels) {
        for (auto& pixel : pixels) {
            auto& sample = Channel(pixel, channel);
            sample = sizeof sample == 1 ? matched[sample & 0xFF] : matched[sample >> 8] * 257;
        }
    });
}

void IEReorderChannels(TIEBitmap& bitmap, const QString& pattern, const TIEProgressEvent& progress) {
    constexpr int kZero = 3;
    std::array sources{0, 1, 2};
    for (int c = 0; c < std::min<qsizetype>(pattern.size(), 3); ++c) {
        const auto source = QStringLiteral("BGR0").indexOf(pattern[c].toUpper());
        if (source >= 0) sources[c] = static_cast<int>(source);
    }
    ForEachColorRow(bitmap, [&](int y, auto pixels) {
        for (auto& pixel : pixels) {
            auto old = pixel;
            for (int c = 0; c < 3; ++c) Channel(pixel, c) = sources[c] == kZero ? 0 : Channel(old, sources[c]);
        }
        ReportProgress(progress, 1.0 * y / bitmap.GetHeight() * 100);
    });
}

}  // namespace qm

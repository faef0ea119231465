#include "imagecore/color/black_white.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/color_words.h"
#include "imagecore/bitmap/dither_matrix.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/color/color_operations.h"
#include "imagecore/encoding/bits.h"
#include "imagecore/library/settings.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// `isWhite(color, x, y)` decides each bit.
TIEBitmap MapToBits(const TIEBitmap& source, const TIEProgressEvent& progress, const auto& isWhite) {
    TIEBitmap bits = NewBitmap(source.GetSize(), ie1g);
    const int height = bits.GetHeight();
    std::vector<TRGB> colors(bits.GetWidth());
    for (int y = 0; y < height; ++y) {
        ReadRowRGB(source, y, colors);
        std::uint8_t* row = bits.GetScanLine(y);
        for (int x = 0; x < std::ssize(colors); ++x) IEPutRowBit(row, x, isWhite(colors[x], x, y));
        ReportProgress(progress, (y + 1) * 100.0 / (height + 0.5));
    }
    return bits;
}

// At least 1, so that a black picture stays black.
int MeanGrayThreshold(const TIEBitmap& bitmap) {
    return std::max(IERGBToGray(IEAverageColor(bitmap)), 1);
}

// The threshold that maximises the summed entropies of the dark and the light greys. There is none when the picture
// has at most two greys.
std::optional<int> MaximumEntropyThreshold(const TIEBitmap& bitmap) {
    constexpr double kRoundingNoise = 1e-9;
    const Histogram histogram = IEGrayHistogram(bitmap);
    const double pixels = 1.0 * bitmap.GetWidth() * bitmap.GetHeight();
    const auto entropyOf = [=](int count) { return count > 0 ? -count / pixels * std::log(count / pixels) : 0; };

    double entropy = 0;
    for (const int count : histogram) entropy += entropyOf(count);

    std::optional<int> best;
    double bestScore = kRoundingNoise;
    double darkPixels = 0;
    double darkEntropy = 0;
    for (int threshold = 1; threshold < 256; ++threshold) {
        darkPixels += histogram[threshold - 1];
        darkEntropy += entropyOf(histogram[threshold - 1]);
        const double dark = darkPixels / pixels;
        if (dark <= 0 || dark >= 1) continue;
        const double score = std::log(dark - dark * dark) + darkEntropy / dark + (entropy - darkEntropy) / (1 - dark);
        if (score > bestScore) {
            bestScore = score;
            best = threshold;
        }
    }
    return best;
}

int ResolveThreshold(const TIEBitmap& bitmap, int threshold) {
    if (threshold != kMaximumEntropyThreshold && threshold != kMeanGrayThreshold) return threshold;
    const auto byEntropy = threshold == kMaximumEntropyThreshold ? MaximumEntropyThreshold(bitmap) : std::nullopt;
    return byEntropy ? *byEntropy : MeanGrayThreshold(bitmap);
}

int RoundedGray(TRGB color) {
    return Round((color.R * IEGrayWeightRed + color.G * IEGrayWeightGreen + color.B * IEGrayWeightBlue) / 100.0);
}

}  // namespace

std::vector<TRGB> IEFirstColors(const TIEBitmap& bitmap, int limit) {
    std::vector<TRGB> found;
    std::vector<TRGB> row(bitmap.GetWidth());
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        ReadRowRGB(bitmap, y, row);
        for (const TRGB color : row) {
            if (std::ranges::find(found, color) == found.end()) found.push_back(color);
            if (std::ssize(found) == limit) return found;
        }
    }
    return found;
}

void IEConvertToBW(const TIEBitmap& source, TIEBitmap& dest, int threshold, const TIEProgressEvent& progress) {
    if (source.IsEmpty()) return;
    if (source.GetPixelFormat() == ie1g) {
        dest.AssignImage(source);
        return;
    }
    const int darkestWhite = ResolveThreshold(source, threshold);
    dest.AssignImage(
        MapToBits(source, progress, [=](TRGB color, int, int) { return IERGBToGray(color) >= darkestWhite; }));
}

void IEThresholdTo1Bit(TIEBitmap& bitmap, int threshold, const TIEProgressEvent& progress) {
    if (bitmap.GetPixelFormat() == ie24RGB) IEConvertToBW(bitmap, bitmap, threshold, progress);
}

void IEOrderedDitherTo1Bit(TIEBitmap& bitmap, const TIEProgressEvent& progress) {
    constexpr int kNearlyWhite = 251;
    if (bitmap.GetPixelFormat() != ie24RGB || bitmap.IsEmpty()) return;
    bitmap.AssignImage(MapToBits(bitmap, progress, [](TRGB color, int x, int y) {
        return std::min({color.R, color.G, color.B}) >= kNearlyWhite || DithersToWhite(x, y, IERGBToGray(color) / 4);
    }));
}

std::unique_ptr<TIEBitmap> IETwoColorsTo1Bit(const TIEBitmap& bitmap, TRGB& color0, TRGB& color1) {
    const std::vector<TRGB> colors = IEFirstColors(bitmap, 3);
    if (colors.size() != 2) return nullptr;
    color0 = colors[0];
    color1 = colors[1];
    if (RoundedGray(color1) < RoundedGray(color0)) std::swap(color0, color1);
    return std::make_unique<TIEBitmap>(MapToBits(bitmap, {}, [&](TRGB color, int, int) { return color == color1; }));
}

}  // namespace qm

#include "formats/common/writing.h"

#include <algorithm>

#include "imagecore/color/black_white.h"
#include "imagecore/color/color_operations.h"
#include "imagecore/encoding/bits.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

TIEBitmap ConvertedCopy(const TIEBitmap& bitmap, TIEPixelFormat format) {
    TIEBitmap copy;
    copy.BWConversion = bitmap.BWConversion;
    copy.AssignImage(bitmap);
    copy.SetPixelFormat(format);
    return copy;
}

bool HasIndexesBelow(const TIEBitmap& bitmap, int limit) {
    if (bitmap.GetPixelFormat() != ie8p) return false;
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        if (std::ranges::max(ByteView(bitmap.GetScanLine(y), bitmap.GetWidth())) >= limit) return false;
    }
    return true;
}

}  // namespace

ConvertedImage::ConvertedImage(const TIEBitmap& bitmap, std::initializer_list<TIEPixelFormat> accepted)
    : original_(bitmap) {
    if (std::ranges::count(accepted, bitmap.GetPixelFormat()) == 0) copy_ = ConvertedCopy(bitmap, *accepted.begin());
}

BilevelImage::BilevelImage(const TIEBitmap& bitmap) : original_(bitmap) {
    if (bitmap.GetPixelFormat() == ie1g) return;
    TRGB dark;
    TRGB light;
    copy_ = IETwoColorsTo1Bit(bitmap, dark, light);
    if (copy_) {
        Palette = {dark, light};
        return;
    }
    copy_ = std::make_unique<TIEBitmap>(ConvertedCopy(bitmap, ie1g));
    // Whichever side of the threshold the one colour falls on, it stays that colour.
    const std::vector<TRGB> colors = IEFirstColors(bitmap, 2);
    if (colors.size() == 1 && std::ranges::count(kBlackAndWhite, colors.front()) == 0) Palette.fill(colors.front());
}

IndexedImage::IndexedImage(const TIEBitmap& bitmap, int colorCount)
    : source_(bitmap, {HasIndexesBelow(bitmap, colorCount) ? ie8p : ie24RGB}), isGray_(source_->IsGrayscale()) {
    // The quantizer gives grey pictures a ramp, and a ramp of fewer than 256 steps does not even reach white.
    if (isGray_ && colorCount < kPaletteEntries) palette_ = IECollectExactColors(*source_, colorCount);
    const bool isExact = !palette_.empty();
    palette_.resize(colorCount);
    if (!isExact) quantizer_.emplace(*source_, palette_, colorCount);
}

std::uint8_t IndexedImage::IndexOf(TRGB color) const {
    const int index = quantizer_ && source_->GetPixelFormat() == ie24RGB ? quantizer_->RGBToIndex(color) : -1;
    return index >= 0 && index < std::ssize(palette_) ? index : IENearestPaletteIndex(palette_, color);
}

void IndexedImage::ReadRow(int y, ByteSpan indexes) const {
    const int width = source_->GetWidth();
    if (source_->GetPixelFormat() == ie8p) {
        std::copy_n(source_->GetScanLine(y), width, indexes.begin());
        return;
    }
    const TRGB* colors = source_->Row<TRGB>(y);
    for (int x = 0; x < width; ++x) {
        const bool repeats = x > 0 && colors[x] == colors[x - 1];
        indexes[x] = repeats ? indexes[x - 1] : IndexOf(colors[x]);
    }
}

bool WantsMoreThanAPalette(const TIEBitmap& bitmap, int bitsPerSample) {
    if (bitsPerSample <= 8 || HasOnlyGrays(bitmap)) return false;
    return std::ssize(IEFirstColors(*ConvertedImage(bitmap, {ie24RGB}), kPaletteEntries + 1)) > kPaletteEntries;
}

bool HasDeepSamples(const TIEBitmap& bitmap) {
    return bitmap.GetPixelFormat() == ie16g || bitmap.GetPixelFormat() == ieRGB48;
}

bool HasOnlyGrays(const TIEBitmap& bitmap) {
    const TIEPixelFormat format = bitmap.GetPixelFormat();
    // IsGrayscale does not look at the pixels of these two.
    if (format == ieCMYK || format == ieCIELab) return ConvertedImage(bitmap, {ie24RGB})->IsGrayscale();
    return bitmap.IsGrayscale();
}

const TIEBitmap* TransparencyOf(const TIEBitmap& bitmap) {
    const TIEBitmap* alpha = bitmap.GetMatchingAlphaChannel();
    for (int y = 0; alpha && y < alpha->GetHeight(); ++y) {
        if (std::ranges::min(RowBytes(*alpha, y)) < 255) return alpha;
    }
    return nullptr;
}

TIEBitmap WithHiddenPixelsVisible(const TIEBitmap& bitmap, const TIEBitmap& alpha) {
    TIEBitmap copy;
    copy.AssignImage(bitmap);
    if (copy.GetPixelFormat() != ie8p) copy.SetPixelFormat(ie24RGB);
    const std::size_t pixelSize = copy.GetPixelFormat() == ie8p ? 1 : sizeof(TRGB);
    const std::size_t width = copy.GetWidth();
    std::optional<Bytes> shown;
    for (int y = 0; y < copy.GetHeight() && !shown; ++y) {
        const ByteView opacity(alpha.GetScanLine(y), width);
        const std::size_t x = std::ranges::find(opacity, 255) - opacity.begin();
        if (x < width) shown.emplace(copy.GetScanLine(y) + x * pixelSize, copy.GetScanLine(y) + (x + 1) * pixelSize);
    }
    for (int y = 0; shown && y < copy.GetHeight(); ++y) {
        const std::uint8_t* opacity = alpha.GetScanLine(y);
        std::uint8_t* pixels = copy.GetScanLine(y);
        for (std::size_t x = 0; x < width; ++x) {
            if (opacity[x] != 255) std::ranges::copy(*shown, pixels + x * pixelSize);
        }
    }
    return copy;
}

ByteView RowBytes(const TIEBitmap& bitmap, int y) {
    return ByteView(bitmap.GetScanLine(y), IERowLength(bitmap.GetWidth(), bitmap.GetBitCount(), 8));
}

void ReadRowWithAlpha(const TIEBitmap& bitmap, const TIEBitmap* alpha, int y, Bytes& out) {
    const int width = bitmap.GetWidth();
    const TRGB* colors = bitmap.Row<TRGB>(y);
    const std::uint8_t* opacity = alpha ? alpha->GetScanLine(y) : nullptr;
    out.resize(sizeof(TRGB32) * width);
    auto* pixels = reinterpret_cast<TRGB32*>(out.data());
    for (int x = 0; x < width; ++x) {
        pixels[x] = {colors[x].B, colors[x].G, colors[x].R, opacity ? opacity[x] : std::uint8_t{255}};
    }
}

void ReadChannelRow(const TIEBitmap& bitmap, int y, ColorChannel channel, ByteSpan samples) {
    std::ranges::transform(std::span(bitmap.Row<TRGB>(y), samples.size()), samples.begin(), channel);
}

int PixelsPerMeter(int dpi) {
    return Round(dpi * 100.0 / 2.54);
}

}  // namespace qm

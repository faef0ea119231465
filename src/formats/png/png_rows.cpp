#include "formats/png/png_rows.h"

#include <png.h>

#include <algorithm>
#include <unordered_map>

#include "formats/common/writing.h"
#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/color_words.h"
#include "imagecore/color/color_operations.h"
#include "platform/arithmetic.h"

namespace qm::png {
namespace {

// Black and white stay grey; two other colours become a palette of two entries.
class BilevelRows final : public RowSource {
public:
    BilevelRows(const TIEBitmap& bitmap, TRGB background) : image_(bitmap) {
        BitDepth = 1;
        ColorType = image_.IsBlackAndWhite() ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_PALETTE;
        if (image_.IsBlackAndWhite()) return;
        Palette.assign(image_.Palette.begin(), image_.Palette.end());
        BackgroundIndex = IENearestPaletteIndex(Palette, background);
    }

    const std::uint8_t* Row(int y) override { return image_.Bitmap().GetScanLine(y); }

private:
    BilevelImage image_;
};

template <typename Sample>
class GrayRows final : public RowSource {
public:
    explicit GrayRows(const TIEBitmap& bitmap) : bitmap_(bitmap), colors_(bitmap.GetWidth()), samples_(colors_.size()) {
        ColorType = PNG_COLOR_TYPE_GRAY;
        BitDepth = 8 * sizeof(Sample);
    }

    const std::uint8_t* Row(int y) override {
        constexpr bool kIsWide = sizeof(Sample) == 2;
        if (bitmap_.GetPixelFormat() == (kIsWide ? ie16g : ie8g)) return bitmap_.GetScanLine(y);
        ReadRowRGB(bitmap_, y, colors_);
        std::ranges::transform(colors_, samples_.begin(), [](TRGB color) { return color.R * (kIsWide ? 257 : 1); });
        return reinterpret_cast<const std::uint8_t*>(samples_.data());
    }

private:
    const TIEBitmap& bitmap_;
    std::vector<TRGB> colors_;
    std::vector<Sample> samples_;
};

// Greys of 8 bits, each with its opacity.
class GrayAlphaRows final : public RowSource {
public:
    GrayAlphaRows(const TIEBitmap& bitmap, const TIEBitmap& alpha)
        : image_(bitmap, {ie24RGB}), alpha_(alpha), pairs_(2 * static_cast<std::size_t>(bitmap.GetWidth())) {
        ColorType = PNG_COLOR_TYPE_GRAY_ALPHA;
        BitDepth = 8;
    }

    const std::uint8_t* Row(int y) override {
        const TRGB* color = image_->Row<TRGB>(y);
        const std::uint8_t* opacity = alpha_.GetScanLine(y);
        for (std::size_t x = 0; x < pairs_.size(); x += 2) {
            pairs_[x] = color++->R;
            pairs_[x + 1] = *opacity++;
        }
        return pairs_.data();
    }

private:
    ConvertedImage image_;
    const TIEBitmap& alpha_;
    Bytes pairs_;
};

// Samples of 16 bits as memory holds them, with an alpha channel of 8 bits widened to their range.
class DeepRows final : public RowSource {
public:
    DeepRows(const TIEBitmap& bitmap, const TIEBitmap* alpha, bool asGray, const CarriedSamples* carried = nullptr)
        : bitmap_(bitmap),
          alpha_(alpha),
          asGray_(asGray),
          carried_(carried),
          samples_(CheckedSize(bitmap.GetWidth(), (asGray ? 1 : 3) + (alpha ? 1 : 0))) {
        BitDepth = 16;
        ColorType = asGray ? (alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY)
                           : (alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
    }

    const std::uint8_t* Row(int y) override {
        const std::uint8_t* opacity = alpha_ ? alpha_->GetScanLine(y) : nullptr;
        std::uint16_t* out = samples_.data();
        for (int x = 0; x < bitmap_.GetWidth(); ++x) {
            // Colours go blue first, as libpng is told to swap them back.
            const TRGB48 color = carried_ ? reinterpret_cast<const TRGB48*>(carried_->Row(y).data())[x]
                                 : bitmap_.GetPixelFormat() == ieRGB48 ? bitmap_.Row<TRGB48>(y)[x]
                                                                       : Gray(y, x);
            if (asGray_) {
                *out++ = color.R;
            } else {
                out = std::ranges::copy(std::array{color.B, color.G, color.R}, out).out;
            }
            if (opacity) *out++ = opacity[x] * 257;
        }
        return reinterpret_cast<const std::uint8_t*>(samples_.data());
    }

private:
    TRGB48 Gray(int y, int x) const {
        const std::uint16_t level = bitmap_.Row<std::uint16_t>(y)[x];
        return {level, level, level};
    }

    const TIEBitmap& bitmap_;
    const TIEBitmap* alpha_;
    bool asGray_;
    const CarriedSamples* carried_;  // the file's colours of the picture, in place of those of memory
    std::vector<std::uint16_t> samples_;
};

// Each entry has an opacity of its own, so a picture of no more pairs of colour and opacity than a palette holds keeps
// them all. The pixels that are not opaque come first, so that the opaque ones need no opacity in the file.
class TranslucentPaletteRows final : public RowSource {
public:
    TranslucentPaletteRows(const TIEBitmap& bitmap, const TIEBitmap& alpha, TRGB background)
        : image_(bitmap, {ie24RGB}), alpha_(alpha), indexes_(bitmap.GetWidth()) {
        ColorType = PNG_COLOR_TYPE_PALETTE;
        std::vector<std::uint32_t> pairs;
        for (int y = 0; y < bitmap.GetHeight(); ++y) {
            for (int x = 0; x < bitmap.GetWidth(); ++x) {
                const std::uint32_t pair = PairAt(x, y);
                if (!entries_.emplace(pair, 0).second) continue;
                if (std::ssize(pairs) == kPaletteEntries) return;
                pairs.push_back(pair);
            }
        }
        std::ranges::stable_partition(pairs, [](std::uint32_t pair) { return OpacityOf(pair) < 255; });
        for (const std::uint32_t pair : pairs) {
            entries_[pair] = Palette.size();
            if (pair == kTransparent) BackgroundIndex = Palette.size();
            Palette.push_back(pair == kTransparent ? background : ColorOf(pair));
            if (OpacityOf(pair) < 255) Opacity.push_back(OpacityOf(pair));
        }
        if (!entries_.contains(kTransparent)) BackgroundIndex = IENearestPaletteIndex(Palette, background);
    }

    bool Fits() const { return !Palette.empty(); }

    const std::uint8_t* Row(int y) override {
        for (int x = 0; std::uint8_t & index : indexes_) index = entries_.at(PairAt(x++, y));
        return indexes_.data();
    }

private:
    static constexpr std::uint32_t kTransparent = 0;  // under which the colour does not count

    static std::uint8_t OpacityOf(std::uint32_t pair) { return pair >> 24; }
    static TRGB ColorOf(std::uint32_t pair) { return IEMakeRGB(pair & 0xFF, pair >> 8 & 0xFF, pair >> 16 & 0xFF); }

    std::uint32_t PairAt(int x, int y) const {
        const std::uint8_t opacity = alpha_.GetScanLine(y)[x];
        const TRGB color = image_->Row<TRGB>(y)[x];
        return opacity == 0 ? kTransparent : color.R | color.G << 8 | color.B << 16 | std::uint32_t{opacity} << 24;
    }

    ConvertedImage image_;
    const TIEBitmap& alpha_;
    std::unordered_map<std::uint32_t, std::uint8_t> entries_;
    Bytes indexes_;
};

// With an alpha channel entry 0 stands for every pixel that is not opaque, and the colours move up by one.
class PaletteRows final : public RowSource {
public:
    PaletteRows(const TIEBitmap& bitmap, const TIEBitmap* alpha, TRGB background)
        : image_(bitmap, kPaletteEntries - (alpha ? 1 : 0)), alpha_(alpha), indexes_(bitmap.GetWidth()) {
        ColorType = PNG_COLOR_TYPE_PALETTE;
        Palette.assign(image_.Palette().begin(), image_.Palette().end());
        if (alpha) {
            Palette.insert(Palette.begin(), background);
            Opacity = {0};
        } else {
            BackgroundIndex = image_.IndexOf(background);
        }
    }

    const std::uint8_t* Row(int y) override {
        image_.ReadRow(y, indexes_);
        if (alpha_) {
            const std::uint8_t* opacity = alpha_->GetScanLine(y);
            for (std::uint8_t& index : indexes_) index = *opacity++ == 255 ? index + 1 : 0;
        }
        return indexes_.data();
    }

private:
    IndexedImage image_;
    const TIEBitmap* alpha_;
    Bytes indexes_;
};

class ColorRows final : public RowSource {
public:
    ColorRows(const TIEBitmap& bitmap, const TIEBitmap* alpha, bool reduceToTwoLevels)
        : bilevel_(reduceToTwoLevels ? std::make_optional<BilevelImage>(bitmap) : std::nullopt),
          image_(bilevel_ && bilevel_->IsBlackAndWhite() ? bilevel_->Bitmap() : bitmap, {ie24RGB}),
          alpha_(alpha),
          pixels_(alpha ? bitmap.GetWidth() : 0) {
        ColorType = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    }

    const std::uint8_t* Row(int y) override {
        if (!alpha_) return image_->GetScanLine(y);
        const TRGB* color = image_->Row<TRGB>(y);
        const std::uint8_t* opacity = alpha_->GetScanLine(y);
        for (TRGB32& pixel : pixels_) {
            pixel = {color->B, color->G, color->R, *opacity++};
            ++color;
        }
        return reinterpret_cast<const std::uint8_t*>(pixels_.data());
    }

private:
    std::optional<BilevelImage> bilevel_;
    ConvertedImage image_;
    const TIEBitmap* alpha_;
    std::vector<TRGB32> pixels_;
};

bool HoldsOnlyGrays(const CarriedSamples& carried) {
    for (int y = 0; y < carried.Height; ++y) {
        const auto* colors = reinterpret_cast<const TRGB48*>(carried.Row(y).data());
        const auto isGray = [](const TRGB48& color) { return color.R == color.G && color.G == color.B; };
        if (!std::all_of(colors, colors + carried.Width, isGray)) return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<RowSource> ChooseRowSource(const TIEBitmap& bitmap, TIOParamsVals& params) {
    const TIEBitmap* alpha = bitmap.GetAlphaChannel();
    if (alpha && alpha->Full) alpha = nullptr;
    const int bits = params.BitsPerSample;
    // Samples of 16 bits in memory stay so unless fewer are asked for; more, such as the 12 of a medical picture, is
    // a depth that PNG has not.
    if (HasDeepSamples(bitmap) && bits > 8) {
        const bool asGray = params.SamplesPerPixel == 1 && HasOnlyGrays(bitmap);
        params.BitsPerSample = 16;
        params.SamplesPerPixel = (asGray ? 1 : 3) + (alpha ? 1 : 0);
        return std::make_unique<DeepRows>(bitmap, alpha, asGray);
    }
    // Colours of 16 bits that the load kept beside the picture, while that is unchanged.
    const CarriedSamples* carried = params.Carried.get();
    if (bits == 16 && carried && carried->Describe(bitmap, CarriedModel::Rgb)) {
        // Greys of a grey file stay grey; a load of colours leaves more than grey and alpha samples asked for.
        const bool asGray = params.SamplesPerPixel <= 2 && HoldsOnlyGrays(*carried);
        if (params.SamplesPerPixel != 1 || asGray) {
            params.SamplesPerPixel = (asGray ? 1 : 3) + (alpha ? 1 : 0);
            return std::make_unique<DeepRows>(bitmap, alpha, asGray, carried);
        }
    }
    // Greys with alpha of a grey file stay so, while the picture holds greys alone.
    if (params.SamplesPerPixel == 2 && bits == 8 && HasOnlyGrays(bitmap)) {
        if (alpha) return std::make_unique<GrayAlphaRows>(bitmap, *alpha);
        params.SamplesPerPixel = 1;
        return std::make_unique<GrayRows<std::uint8_t>>(bitmap);
    }
    if (params.SamplesPerPixel != 1) return std::make_unique<ColorRows>(bitmap, alpha, bits == 1);
    if (bits == 1 && !alpha) return std::make_unique<BilevelRows>(bitmap, params.PNGBackground);

    const bool isGray = !alpha && HasOnlyGrays(bitmap);
    if (isGray && bits == 16) return std::make_unique<GrayRows<std::uint16_t>>(bitmap);
    params.BitsPerSample = 8;
    if (isGray) return std::make_unique<GrayRows<std::uint8_t>>(bitmap);
    if (!alpha && WantsMoreThanAPalette(bitmap, bits)) {
        params.SamplesPerPixel = 3;
        return std::make_unique<ColorRows>(bitmap, alpha, false);
    }
    if (alpha) {
        auto exact = std::make_unique<TranslucentPaletteRows>(bitmap, *alpha, params.PNGBackground);
        if (exact->Fits()) return exact;
    }
    return std::make_unique<PaletteRows>(bitmap, alpha, params.PNGBackground);
}

}  // namespace qm::png

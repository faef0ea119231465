#include "formats/png/png_rows.h"

#include <png.h>

#include <algorithm>

#include "formats/common/writing.h"
#include "imagecore/bitmap/bitmap_rows.h"

namespace qm::png {
namespace {

class BilevelRows final : public RowSource {
public:
    explicit BilevelRows(const TIEBitmap& bitmap) : image_(bitmap) {
        ColorType = PNG_COLOR_TYPE_GRAY;
        BitDepth = 1;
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

// With an alpha channel entry 0 stands for every pixel that is not opaque, and the colours move up by one.
class PaletteRows final : public RowSource {
public:
    PaletteRows(const TIEBitmap& bitmap, const TIEBitmap* alpha, TRGB background)
        : image_(bitmap, kPaletteEntries - (alpha ? 1 : 0)), alpha_(alpha), indexes_(bitmap.GetWidth()) {
        ColorType = PNG_COLOR_TYPE_PALETTE;
        Palette.assign(image_.Palette().begin(), image_.Palette().end());
        FirstEntryIsTransparent = alpha != nullptr;
        if (alpha) {
            Palette.insert(Palette.begin(), background);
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
          image_(bilevel_ ? bilevel_->Bitmap() : bitmap, {ie24RGB}),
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

bool HasOnlyGrays(const TIEBitmap& bitmap) {
    const TIEPixelFormat format = bitmap.GetPixelFormat();
    // IsGrayscale does not look at the pixels of these two.
    if (format == ieCMYK || format == ieCIELab) return ConvertedImage(bitmap, {ie24RGB})->IsGrayscale();
    return bitmap.IsGrayscale();
}

}  // namespace

std::unique_ptr<RowSource> ChooseRowSource(const TIEBitmap& bitmap, TIOParamsVals& params) {
    const TIEBitmap* alpha = bitmap.GetAlphaChannel();
    if (alpha && alpha->Full) alpha = nullptr;
    if (params.SamplesPerPixel != 1) return std::make_unique<ColorRows>(bitmap, alpha, params.BitsPerSample == 1);
    if (params.BitsPerSample == 1) return std::make_unique<BilevelRows>(bitmap);

    const bool isGray = !alpha && HasOnlyGrays(bitmap);
    if (isGray && params.BitsPerSample == 16) return std::make_unique<GrayRows<std::uint16_t>>(bitmap);
    params.BitsPerSample = 8;
    if (isGray) return std::make_unique<GrayRows<std::uint8_t>>(bitmap);
    return std::make_unique<PaletteRows>(bitmap, alpha, params.PNGBackground);
}

}  // namespace qm::png

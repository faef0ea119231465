#include "imagecore/quantize/quantizer.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <unordered_set>
#include <vector>

#include "imagecore/bitmap/color_words.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/library/settings.h"
#include "imagecore/quantize/median_cut.h"
#include "imagecore/quantize/neural_quant.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

class GrayRampLookup final : public PaletteLookup {
public:
    explicit GrayRampLookup(int levels) : levels_(levels) {}

    int IndexOf(TRGB color) const override { return static_cast<int>(std::int64_t{color.R} * levels_ / 256); }

private:
    int levels_;
};

// Finds the first equal entry of a list, and asks `otherwise` about a colour that is not in it. It is asked once for
// every pixel of a picture, so the list lies in an open-addressed table at most half full.
template <class Fallback>
class ExactLookup final : public PaletteLookup {
public:
    ExactLookup(std::span<const TRGB> colors, Fallback otherwise)
        : slots_(std::bit_ceil(std::max<std::size_t>(2 * colors.size(), 16))), otherwise_(std::move(otherwise)) {
        for (int index = 0; const TRGB color : colors) {
            Slot& slot = slots_[Find(ToColor(color))];
            if (slot.Index < 0) slot = {ToColor(color), index};
            ++index;
        }
    }

    int IndexOf(TRGB color) const override {
        const Slot& slot = slots_[Find(ToColor(color))];
        return slot.Index >= 0 ? slot.Index : otherwise_(color);
    }

private:
    struct Slot {
        TColor Color = 0;
        int Index = -1;  // -1 while the slot is free
    };

    // The slot of the colour, or the free one where it would go.
    std::size_t Find(TColor color) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t place = (static_cast<std::uint32_t>(color) * 0x9E3779B1u >> 8) & mask;
        while (slots_[place].Index >= 0 && slots_[place].Color != color) place = (place + 1) & mask;
        return place;
    }

    std::vector<Slot> slots_;
    Fallback otherwise_;
};

template <class Fallback>
std::unique_ptr<PaletteLookup> MakeExactLookup(std::span<const TRGB> colors, Fallback otherwise) {
    return std::make_unique<ExactLookup<Fallback>>(colors, std::move(otherwise));
}

std::unique_ptr<PaletteLookup> UseOwnPalette(const TIEBitmap& bitmap, std::span<TRGB> palette, bool isGray) {
    const auto own = bitmap.GetPalette();
    std::copy_n(own.begin(), std::min(own.size(), palette.size()), palette.begin());
    const GrayRampLookup ramp(static_cast<int>(palette.size()));
    const int length = bitmap.GetPaletteLength();
    return MakeExactLookup(own, [=](TRGB color) { return isGray ? ramp.IndexOf(color) : length; });
}

std::unique_ptr<PaletteLookup> UseGrayRamp(std::span<TRGB> palette) {
    const int levels = static_cast<int>(palette.size());
    for (int i = 0; i < levels; ++i) palette[i] = GrayRGB(Trunc(256.0 / levels * i));
    return std::make_unique<GrayRampLookup>(levels);
}

std::unique_ptr<PaletteLookup> QuantizeColors(const TIEBitmap& bitmap, std::span<TRGB> palette) {
    constexpr std::size_t kLeastNeuralColors = 128;
    const auto exact = IECollectExactColors(bitmap, static_cast<int>(palette.size()));
    if (!exact.empty() || palette.empty()) {
        std::ranges::copy(exact, palette.begin());
        return MakeExactLookup(exact, [](TRGB) { return -1; });
    }
    const bool medianCut = IEQuantizerEngine == 1 || (IEQuantizerEngine == -1 && palette.size() < kLeastNeuralColors);
    return medianCut ? StdQuantCreate(bitmap, palette) : NeuralQuantCreate(bitmap, palette, IENeuralQuantQuality);
}

}  // namespace

TIEQuantizer::TIEQuantizer(const TIEBitmap& bitmap, std::span<TRGB> palette, int colorCount) {
    palette = palette.first(std::min<std::size_t>(palette.size(), std::max(colorCount, 0)));

    std::optional<TIEBitmap> converted;
    if (TIEPixelFormats{ieRGB48, ie32RGB, ieCMYK, ieCIELab}.Has(bitmap.GetPixelFormat())) {
        converted = CopyAsRGB24(bitmap);
    }
    const TIEBitmap& source = converted ? *converted : bitmap;

    isGray_ = source.IsGrayscale();
    if (source.GetPixelFormat() == ie8p) {
        lookup_ = UseOwnPalette(source, palette, isGray_);
    } else {
        lookup_ = isGray_ ? UseGrayRamp(palette) : QuantizeColors(source, palette);
    }
}

std::vector<TRGB> IECollectExactColors(const TIEBitmap& bitmap, int limit) {
    if (bitmap.GetPixelFormat() != ie24RGB) return {};
    std::vector<TRGB> colors;
    std::unordered_set<TColor> seen;
    std::optional<TRGB> previous;
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        for (const TRGB color : std::span(bitmap.Row<TRGB>(y), bitmap.GetWidth())) {
            if (std::exchange(previous, color) == color || !seen.insert(ToColor(color)).second) continue;
            if (std::ssize(colors) >= limit) return {};
            colors.push_back(color);
        }
    }
    return colors;
}

int IEFindExactColor(std::span<const TRGB> colors, TRGB color) {
    const auto found = std::ranges::find(colors, color);
    return found != colors.end() ? static_cast<int>(found - colors.begin()) : -1;
}

}  // namespace qm

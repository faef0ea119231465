#include "imagecore/color/pixel_run.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "imagecore/bitmap/color_words.h"
#include "imagecore/color/cmyk.h"
#include "imagecore/color/color_spaces.h"
#include "imagecore/library/settings.h"

namespace qm {
namespace {

using ThreeBytes = std::array<std::uint8_t, 3>;
using SixBytes = std::array<std::uint8_t, 6>;

// Every pixel type here is made of single bytes, so a run may lie at any address.
template <typename Pixel>
std::span<const Pixel> RunOf(const void* pixels, std::size_t count) {
    static_assert(alignof(Pixel) == 1);
    return {static_cast<const Pixel*>(pixels), count};
}

TCMYK InvertInks(SixBytes inks) {
    const auto inverted = [&](int i) { return static_cast<std::uint8_t>(255 - inks[i]); };
    return {inverted(0), inverted(1), inverted(2), inverted(3)};
}

void ToColors(const void* source, TIEColorRunFormat format, std::span<TRGB> colors) {
    const std::size_t count = colors.size();
    const auto convert = [&](auto pixels, auto toColor) { std::ranges::transform(pixels, colors.begin(), toColor); };
    switch (format) {
        case iecmsRGB:
            return convert(RunOf<ThreeBytes>(source, count), [](ThreeBytes p) { return IEMakeRGB(p[0], p[1], p[2]); });
        case iecmsBGR: std::memmove(colors.data(), source, colors.size_bytes()); return;
        case iecmsCMYK: return CmykToRgb(RunOf<TCMYK>(source, count), colors);
        case iecmsCMYK6: {
            std::vector<TCMYK> inks(count);
            std::ranges::transform(RunOf<SixBytes>(source, count), inks.begin(), InvertInks);
            return CmykToRgb(inks, colors);
        }
        case iecmsCIELab: return convert(RunOf<TCIELab>(source, count), IECIELabToRGB);
        case iecmsGray8: return convert(RunOf<std::uint8_t>(source, count), [](int gray) { return GrayRGB(gray); });
        case iecmsRGB48:
            return convert(RunOf<SixBytes>(source, count), [](SixBytes p) { return IEMakeRGB(p[1], p[3], p[5]); });
        case iecmsRGB48_SE:
            return convert(RunOf<SixBytes>(source, count), [](SixBytes p) { return IEMakeRGB(p[0], p[2], p[4]); });
        case iecmsYCbCr:
            return convert(RunOf<ThreeBytes>(source, count),
                           [](ThreeBytes p) { return IEYCbCrToRGB(p[0], p[1], p[2]); });
    }
}

void FromColors(std::span<const TRGB> colors, void* target, TIEColorRunFormat format) {
    if (format == iecmsCMYK) {
        RgbToCmyk(colors, {static_cast<TCMYK*>(target), colors.size()});
    } else if (format == iecmsCIELab) {
        std::ranges::transform(colors, static_cast<TCIELab*>(target), IERGBToCIELab);
    } else if (format == iecmsGray8) {
        std::ranges::transform(colors, static_cast<std::uint8_t*>(target),
                               [](TRGB color) { return static_cast<std::uint8_t>(IERGBToGray(color)); });
    }
}

}  // namespace

void ConvertPixelRun(const void* source, TIEColorRunFormat sourceFormat, void* target, TIEColorRunFormat targetFormat,
                     int count, ICCProfileSet* profiles) {
    if (count < 1) return;
    if (IEColorManagement && profiles) {
        TIEICC& profile = profiles->GetSourceICCProfile();
        const ColorTransformKind kind{.Input = sourceFormat, .Output = targetFormat};
        if (profile.IsValid() && !profile.IsApplied &&
            profile.TransformRow(profiles->GetOutputICCProfile(), kind, source, target, count)) {
            return;
        }
    }
    if (targetFormat == iecmsBGR) {
        ToColors(source, sourceFormat, {static_cast<TRGB*>(target), static_cast<std::size_t>(count)});
    } else if (sourceFormat == iecmsBGR) {
        FromColors(RunOf<TRGB>(source, count), target, targetFormat);
    }
}

}  // namespace qm

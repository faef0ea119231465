// The white point, the gamma curve, and the bitmap.
#include <algorithm>
#include <cmath>
#include <limits>

#include "formats/common/reading.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/threads/row_pass.h"
#include "platform/arithmetic.h"
#include "specialformats/cameraraw/allocation.h"
#include "specialformats/cameraraw/develop/stages.h"

namespace qm::raw {
namespace {

// Twice the luminance that becomes white. Half of a Fujifilm picture is its black corners.
int WhitePoint(const RawContext& context, const LumaHistogram& histogram) {
    const double share = context.MakerName == "FUJIFILM" ? 0.005 : 0.01;
    const int clipped = Trunc(share * context.Pixels.Width() * context.Pixels.Height());
    std::int64_t total = 0;
    for (int bin = static_cast<int>(histogram.size()) - 1; bin > 0; --bin) {
        total += histogram[bin];
        if (total > clipped) return bin * 16;
    }
    return 1;
}

// For each luminance, the factor of all three channels; so the curve leaves hues alone.
void FillGains(std::span<double> gains, int whitePoint, Exposure exposure, int fullScale) {
    const int levelsPerByte = fullScale / 255;
    const double scale = exposure.Brightness * 442.0 / whitePoint * levelsPerByte;
    for (std::size_t i = 1; i < gains.size(); ++i) {
        gains[i] = std::pow(2.0 * static_cast<double>(i) / whitePoint, exposure.Gamma - 1.0) * scale;
    }
}

template <typename Color>
TIEBitmap Write(RawContext& context, const LumaHistogram& histogram, Exposure exposure, TIEPixelFormat format,
                const char* routine) {
    using Sample = decltype(Color::R);
    constexpr int kFullScale = std::numeric_limits<Sample>::max();
    auto gains = NewBuffer<double>(routine, 0x10000);
    FillGains(gains, WhitePoint(context, histogram), exposure, kFullScale);

    const int border = context.Border;
    const int width = context.Pixels.Width() - 2 * border;
    const QSize size(width * context.XStretch, (context.Pixels.Height() - 2 * border) * context.YStretch);
    TIEBitmap bitmap = RawCheckAlloc(routine, [&] { return NewPicture(size, format); });
    RunRowPass(size.height(), WorkersFor(bitmap), [&](int y) {
        Color* target = bitmap.Row<Color>(y);
        for (const Pixel& pixel : context.Pixels[y / context.YStretch + border].subspan(border, width)) {
            const auto sample = [&](int c) {
                return std::clamp(Trunc(pixel[c] * gains[pixel[3]]), 0, int{kFullScale});
            };
            Color color;
            color.R = static_cast<Sample>(sample(0));
            color.G = static_cast<Sample>(sample(1));
            color.B = static_cast<Sample>(sample(2));
            target = std::fill_n(target, context.XStretch, color);
        }
    });
    return bitmap;
}

}  // namespace

TIEBitmap WritePpm(RawContext& context, const LumaHistogram& histogram, Exposure exposure) {
    return Write<TRGB>(context, histogram, exposure, ie24RGB, "write_ppm()");
}

TIEBitmap WritePpm16(RawContext& context, const LumaHistogram& histogram, Exposure exposure) {
    return Write<TRGB48>(context, histogram, exposure, ieRGB48, "write_ppm16()");
}

}  // namespace qm::raw

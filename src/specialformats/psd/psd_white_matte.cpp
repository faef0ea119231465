#include "specialformats/psd/psd_white_matte.h"

#include <algorithm>
#include <cstdint>

namespace qm::psd {
namespace {

// The quotient to the nearest integer, ties up, for a value of at least 0 and a positive divisor.
constexpr std::int64_t DivideRounded(std::int64_t value, std::int64_t divisor) {
    return (value + divisor / 2) / divisor;
}

// Calls `mix(sample, white, alpha)` on every colour sample, with alpha counted to white.
template <typename Sample, typename Mix>
void MixRows(TIEBitmap& bitmap, Mix mix) {
    const TIEBitmap* alpha = bitmap.GetMatchingAlphaChannel();
    if (!alpha) return;
    constexpr std::int64_t kWhite = sizeof(Sample) == 1 ? 0xFF : 0xFFFF;
    constexpr int kAlphaScale = sizeof(Sample) == 1 ? 1 : 257;  // alpha bytes to the samples' white
    constexpr int kChannels = 3;
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        const std::uint8_t* levels = alpha->GetScanLine(y);
        auto* samples = reinterpret_cast<Sample*>(bitmap.GetScanLine(y));
        for (int x = 0; x < bitmap.GetWidth(); ++x) {
            const std::int64_t level = std::int64_t{levels[x]} * kAlphaScale;
            for (int c = 0; c < kChannels; ++c) {
                Sample& sample = samples[kChannels * x + c];
                sample = static_cast<Sample>(mix(sample, kWhite, level));
            }
        }
    }
}

template <typename Mix>
void MixColors(TIEBitmap& bitmap, Mix mix) {
    if (bitmap.GetPixelFormat() == ie24RGB) MixRows<std::uint8_t>(bitmap, mix);
    if (bitmap.GetPixelFormat() == ieRGB48) MixRows<std::uint16_t>(bitmap, mix);
}

// The quotient rounded down, for a divisor above 0.
constexpr std::int64_t DivideDown(std::int64_t value, std::int64_t divisor) {
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

}  // namespace

bool IsMattedWithWhite(TIEPixelFormat format) {
    return format == ie24RGB || format == ieRGB48;
}

// Computed as the distance from white, so that white stays white and alpha 0 and full alpha come out exact.
void PsdMatteWithWhite(TIEBitmap& bitmap) {
    MixColors(bitmap, [](std::int64_t sample, std::int64_t white, std::int64_t alpha) {
        return white - DivideRounded((white - sample) * alpha, white);
    });
}

// Some writers store the colours unmixed. A mix with white is never darker than white × (1 - alpha), within the
// rounding of two steps of alpha; a picture with a colour that is, is left as it stands.
void PsdUnmatteWhite(TIEBitmap& bitmap) {
    bool isMix = true;
    MixColors(bitmap, [&](std::int64_t sample, std::int64_t white, std::int64_t alpha) {
        const std::int64_t slack = 2 * (white / 0xFF);
        if (alpha > 0 && sample + alpha + slack < white) isMix = false;
        return sample;
    });
    if (!isMix) return;
    MixColors(bitmap, [](std::int64_t sample, std::int64_t white, std::int64_t alpha) {
        if (alpha == 0) return sample;
        return std::clamp<std::int64_t>(DivideDown((sample + alpha - white) * white, alpha), 0, white);
    });
}

}  // namespace qm::psd

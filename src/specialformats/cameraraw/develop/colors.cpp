// Black level, white balance, and the step from the sensor's colours to red, green and blue.
#include <algorithm>
#include <cmath>

#include "imagecore/threads/parallel_rows.h"
#include "platform/arithmetic.h"
#include "specialformats/cameraraw/develop/stages.h"

namespace qm::raw {
namespace {

// The green beside blue becomes colour 3.
void SplitGreens(Camera& camera) {
    for (int shift = 0; shift < 32; shift += 4) {
        const std::uint32_t pair = camera.CfaPattern >> shift & 15;
        if (pair == 9) camera.CfaPattern |= 2U << shift;
        if (pair == 6) camera.CfaPattern |= 8U << shift;
    }
    camera.ChannelCount = 4;
    camera.WbMultipliers[3] = camera.WbMultipliers[1];
    if (!camera.ColorMatrix) return;
    for (Multipliers& row : *camera.ColorMatrix) row[3] = row[1] /= 2;
}

// Collects samples of what should be grey.
class GreyMeter {
public:
    void Add(int color, int value) {
        sums_[color] += std::max(value, 0);
        ++counts_[color];
    }

    // False, with the multipliers left as they are, when a colour had no light.
    bool Balance(Camera& camera) const {
        std::array<double, 4> means{};
        for (int c = 0; c < camera.ChannelCount; ++c) {
            if (sums_[c] == 0) return false;
            means[c] = static_cast<double>(sums_[c]) / static_cast<double>(counts_[c]);
        }
        for (int c = 0; c < camera.ChannelCount; ++c) {
            camera.WbMultipliers[c] = static_cast<float>(std::ranges::max(means) / means[c]);
        }
        return true;
    }

private:
    std::array<std::int64_t, 4> sums_{};
    std::array<std::int64_t, 4> counts_{};
};

void BalanceByAverage(RawContext& context) {
    const int nearlyClipped = context.WhiteLevel - 100;
    GreyMeter meter;
    for (const Pixel& pixel : context.Pixels.All()) {
        for (int c = 0; c < context.ChannelCount; ++c) {
            const int value = pixel[c] - context.BlackLevel;
            if (pixel[c] != 0 && value <= nearlyClipped) meter.Add(c, value);
        }
    }
    meter.Balance(context);
}

void BalanceAsRecorded(Camera& camera) {
    GreyMeter meter;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            meter.Add(RawFilterColor(camera.CfaPattern, row, column),
                      camera.WhiteBlock[row][column] - camera.BlackLevel);
        }
    }
    if (!meter.Balance(camera) && camera.CameraRedRatio != 0 && camera.CameraBlueRatio != 0) {
        camera.WbMultipliers = {camera.CameraRedRatio, 1, camera.CameraBlueRatio, 1};
    }
}

template <typename Change>
void ChangePixels(PixelBuffer& pixels, int border, const Change& change) {
    ParallelRows(pixels.Height() - 2 * border, WorkersForPixels(std::ssize(pixels.All())), [&](int first, int end) {
        for (int row = first; row < end; ++row) {
            for (Pixel& pixel : pixels[row + border].subspan(border, pixels.Width() - 2 * border)) change(pixel);
        }
    });
}

std::uint16_t Limited(double value, const Camera& camera) {
    return static_cast<std::uint16_t>(std::clamp(Trunc(value), 0, camera.WhiteLevel));
}

Pixel ToRgb(const Pixel& p, const Camera& camera) {
    if (camera.ChannelCount == 1) return {p[0], p[0], p[0]};
    if (camera.ColorMatrix) {
        Pixel rgb{};
        for (int k = 0; k < 3; ++k) {
            double sum = 0;
            for (int c = 0; c < camera.ChannelCount; ++c) sum += p[c] * double{(*camera.ColorMatrix)[k][c]};
            rgb[k] = Limited(sum, camera);
        }
        return rgb;
    }
    const std::uint16_t second = camera.ChannelCount == 4 ? (p[1] + p[3]) >> 1 : p[1];
    if (!camera.CmySensor) return {p[0], second, p[2]};
    return {Limited(p[0] + second - p[2], camera), Limited(second + p[2] - p[0], camera),
            Limited(p[2] + p[0] - second, camera)};
}

}  // namespace

void ApplyColorOptions(Camera& camera, const CameraRawParams& options) {
    if (camera.ColorMatrix) {
        for (float& entry : camera.ColorMatrix->front()) entry *= static_cast<float>(options.RAWRedMultiplier);
        for (float& entry : camera.ColorMatrix->back()) entry *= static_cast<float>(options.RAWBlueMultiplier);
    }
    if (options.RAWFourColorRGB && camera.CfaPattern != 0 && camera.ChannelCount == 3) SplitGreens(camera);
}

void RawScaleColors(RawContext& context, const CameraRawParams& options) {
    context.WhiteLevel = std::clamp(context.WhiteLevel - context.BlackLevel, 0, 0xFFFF);
    const bool isRecorded = context.CameraRedRatio != kAutomaticBalance;
    if (options.RAWUseAutoWB || (options.RAWUseCameraWB && !isRecorded)) BalanceByAverage(context);
    if (options.RAWUseCameraWB && isRecorded) BalanceAsRecorded(context);
    if (!context.ColorMatrix) {
        context.WbMultipliers[0] *= static_cast<float>(options.RAWRedMultiplier);
        context.WbMultipliers[2] *= static_cast<float>(options.RAWBlueMultiplier);
    }
    ChangePixels(context.Pixels, 0, [&](Pixel& pixel) {
        for (int c = 0; c < context.ChannelCount; ++c) {
            if (pixel[c] != 0)
                pixel[c] = Limited((pixel[c] - context.BlackLevel) * double{context.WbMultipliers[c]}, context);
        }
    });
}

LumaHistogram RawConvertColors(RawContext& context) {
    PixelBuffer& pixels = context.Pixels;
    const int border = context.Border;
    ChangePixels(pixels, border, [&](Pixel& pixel) {
        pixel = ToRgb(pixel, context);
        const auto square = [&](int c) { return static_cast<double>(pixel[c]) * pixel[c]; };
        pixel[3] = static_cast<std::uint16_t>(std::sqrt(square(0) + square(1) + square(2)) / 2);
    });

    LumaHistogram histogram(0x2000);
    for (int row = border; row < pixels.Height() - border; ++row) {
        for (const Pixel& pixel : pixels[row].subspan(border, pixels.Width() - 2 * border)) ++histogram[pixel[3] >> 3];
    }
    return histogram;
}

}  // namespace qm::raw

// The reconstruction for sensors that measure three colours at every site, in layers. Its products wrap at 32 bits.
#include <algorithm>

#include "platform/arithmetic.h"
#include "specialformats/cameraraw/allocation.h"
#include "specialformats/cameraraw/develop/stages.h"

namespace qm::raw {
namespace {

using Triple = std::array<int, 3>;

constexpr std::array kLayerFactors{1.0321, 1.0, 1.1124};

constexpr int kWeights[3][3][3] = {
    {{4141, 37726, 11265}, {-30437, 16066, -41102}, {326, -413, 362}},
    {{1770, -1316, 3480}, {-2139, 213, -4998}, {-2381, 3496, -2008}},
    {{-3838, -24025, -12968}, {20144, -12195, 30272}, {-631, -2025, 822}},
};

constexpr int kTransform[3][3] = {{7576, -2933, 1279}, {-11594, 29911, -12394}, {4000, -18850, 20772}};

// An approximation: of the true curves we know only the length and the last value, so each is an even ramp from 0.
struct Curve {
    int Length;
    int End;
};

constexpr Curve kHueCurve{72, 26};
constexpr Curve kNoiseCurve{20, 7};
constexpr std::array<Curve, 3> kLayerHueCurves{{{72, 14}, {36, 12}, {110, 26}}};

int RawFoveonApplyCurve(int i, Curve curve) {
    if (i <= -curve.Length) return -curve.End - 1;
    if (i >= curve.Length) return curve.End + 1;
    return MulDiv(i, curve.End, curve.Length - 1);
}

int Wrapped(std::int64_t value) {
    return static_cast<std::int32_t>(value);
}

int Times(int a, int b) {
    return Wrapped(std::int64_t{a} * b);
}

// Toward zero.
int RawSignedShift(int value, int shift) {
    return value / (1 << shift);
}

std::uint16_t Limited(int value, int limit = 0xFFFF) {
    return static_cast<std::uint16_t>(std::clamp(value, 0, limit));
}

int Total(const auto& layers) {
    return layers[0] + layers[1] + layers[2];
}

template <typename T>
std::vector<T> WorkingArea(std::size_t count) {
    return NewBuffer<T>("foveon_interpolate()", count);
}

void CorrectLayers(const Triple& sharp, Pixel& pixel) {
    int terms[3][3];
    for (int c = 0; c < 3; ++c) {
        terms[0][c] = Times(sharp[c], sharp[c]) >> 14;
        terms[2][c] = Times(sharp[c], terms[0][c]) >> 14;
        terms[1][2 - c] = Times(sharp[(c + 1) % 3], sharp[(c + 2) % 3]) >> 14;
    }
    for (int c = 0; c < 3; ++c) {
        std::int64_t sum = 0;
        for (int i = 0; i < 9; ++i) sum += std::int64_t{kWeights[c][i / 3][i % 3]} * terms[i / 3][i % 3];
        pixel[c] = Limited(Trunc((sharp[c] + RawSignedShift(Wrapped(sum), 14)) * kLayerFactors[c]), 32000);
    }
}

void SharpenLayers(std::span<Pixel> row) {
    Pixel previous = row.front();
    for (Pixel& pixel : row) {
        Triple sharp;
        for (int c = 0; c < 3; ++c) {
            const int rise = pixel[c] - previous[c];
            sharp[c] = pixel[c] + RawSignedShift(Times(rise + Times(rise, rise) / 16384, 13107), 14);
        }
        previous = pixel;
        CorrectLayers(sharp, pixel);
    }
}

// A filter over 5 x 5 pixels, in place. across(pixel) sums up the five pixels of a row around one, before any of them
// has changed; change(pixel, column, sums) gets those sums of five rows.
template <typename Across, typename Change>
void FilterFiveByFive(PixelBuffer& pixels, const Across& across, const Change& change) {
    using Sum = std::invoke_result_t<Across, const Pixel*>;
    auto columns = WorkingArea<std::array<Sum, 5>>(pixels.Width());
    for (int newest = 0; newest < pixels.Height(); ++newest) {
        for (int column = 2; column < pixels.Width() - 2; ++column) {
            std::array<Sum, 5>& sums = columns[column];
            std::shift_left(sums.begin(), sums.end(), 1);
            sums.back() = across(&pixels[newest][column]);
            if (newest >= 4) change(pixels[newest - 2][column], column, sums);
        }
    }
}

int Gaussian(const std::array<int, 5>& v) {
    return (6 * v[2] + 4 * (v[1] + v[3]) + v[0] + v[4] + 8) >> 4;
}

void SharpenRed(PixelBuffer& pixels) {
    int previous = 0;
    FilterFiveByFive(
        pixels,
        [](const Pixel* p) {
            return Gaussian({p[-2][0], p[-1][0], p[0][0], p[1][0], p[2][0]});
        },
        [&](Pixel& pixel, int column, const std::array<int, 5>& rows) {
            const int average = Gaussian(rows);
            if (column == 2) previous = average;
            const int blurred = RawSignedShift(7 * average + previous, 3);
            pixel[0] = Limited(pixel[0] + RawSignedShift(pixel[0] - blurred, 2), 10000);
            previous = average;
        });
}

void LimitToNeighbours(PixelBuffer& pixels) {
    for (int row = 1; row < pixels.Height() - 1; ++row) {
        Pixel left = pixels[row][0];
        for (int column = 1; column < pixels.Width() - 1; ++column) {
            const Pixel* above = &pixels[row - 1][column];
            const Pixel* below = &pixels[row + 1][column];
            const Pixel& right = pixels[row][column + 1];
            Pixel& pixel = pixels[row][column];
            const Pixel original = pixel;
            for (int c = 0; c < 3; ++c) {
                const auto [least, greatest] =
                    std::ranges::minmax({above[-1][c], above[0][c], above[1][c], below[-1][c], below[0][c], below[1][c],
                                         left[c], right[c]});
                pixel[c] = std::clamp(pixel[c], least, greatest);
            }
            left = original;
        }
    }
}

// How far each layer is from the hue of its surroundings, brought to the pixel's own brightness.
Triple HueErrors(const Pixel& pixel, const Triple& surroundings, int bias) {
    const int scale = Times(60 + Total(pixel), 65536) / (bias + Total(surroundings));
    Triple errors;
    for (int c = 0; c < 3; ++c) errors[c] = RawSignedShift(Times(scale, surroundings[c]), 16) - pixel[c];
    return errors;
}

Triple SumOfFive(const auto* first) {
    Triple sum{};
    for (int i = 0; i < 5; ++i) {
        for (int c = 0; c < 3; ++c) sum[c] += first[i][c];
    }
    return sum;
}

void SmoothHues(PixelBuffer& pixels) {
    FilterFiveByFive(
        pixels, [](const Pixel* centre) { return SumOfFive(centre - 2); },
        [](Pixel& pixel, int, const std::array<Triple, 5>& rows) {
            const Triple errors = HueErrors(pixel, SumOfFive(rows.data()), 1500);
            Triple smooth;
            for (int c = 0; c < 3; ++c) {
                const int value = RawFoveonApplyCurve(errors[c], kHueCurve) + pixel[c] - (c == 1 ? 14 : 13);
                smooth[c] = value - RawFoveonApplyCurve(value, kNoiseCurve);
            }
            const int grey = RawSignedShift(smooth[0] + 2 * smooth[1] + smooth[2], 2);
            for (int c = 0; c < 3; ++c)
                pixel[c] = Limited(smooth[c] - RawFoveonApplyCurve(smooth[c] - grey, kNoiseCurve));
        });
}

void Transform(Pixel& pixel) {
    const Pixel layers = pixel;
    for (int c = 0; c < 3; ++c) {
        std::int64_t sum = 4096;
        for (int k = 0; k < 3; ++k) sum += kTransform[c][k] * layers[k];
        pixel[c] = Limited(RawSignedShift(Wrapped(sum), 13), 24000);
    }
}

// A quarter of the width and height, smoothed from the bottom up.
PixelBuffer Shrunk(PixelBuffer& pixels) {
    const QSize size(pixels.Width() / 4, pixels.Height() / 4);
    PixelBuffer small = RawCheckAlloc("foveon_interpolate()", [size] { return PixelBuffer(size); });
    for (int row = size.height() - 1; row >= 0; --row) {
        for (int column = 0; column < size.width(); ++column) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int i = 0; i < 16; ++i) sum += pixels[4 * row + i / 4][4 * column + i % 4][c];
                small[row][column][c] = row + 1 == size.height()
                                            ? sum >> 4
                                            : RawSignedShift(small[row + 1][column][c] * 1840 + sum * 141, 12);
            }
        }
    }
    return small;
}

// One step of a running average.
Triple Drifted(const Triple& average, const auto& towards) {
    Triple next;
    for (int c = 0; c < 3; ++c) next[c] = RawSignedShift(towards[c] * 1485 + average[c] * 6707, 13);
    return next;
}

// A row of the shrunk picture at full width, smoothed leftwards and then rightwards.
void SmoothAcross(std::span<const Pixel> small, std::span<Triple> smooth) {
    Triple average{};
    for (std::size_t column = smooth.size(); column-- > 0;)
        smooth[column] = average = Drifted(average, small[column / 4]);
    average = {};
    for (Triple& value : smooth) value = average = Drifted(average, value);
}

void SmoothHuesWidely(PixelBuffer& pixels) {
    PixelBuffer small = Shrunk(pixels);
    auto across = WorkingArea<Triple>(4 * small.Width());
    auto surroundings = WorkingArea<Triple>(across.size());
    for (int row = 0; row < 4 * small.Height(); ++row) {
        if (row % 4 == 0) SmoothAcross(small[row / 4], across);
        for (std::size_t column = 0; column < across.size(); ++column) {
            surroundings[column] = row == 0 ? across[column] : Drifted(surroundings[column], across[column]);
            Pixel& pixel = pixels[row][column];
            Triple changes = HueErrors(pixel, surroundings[column], 60);
            for (int c = 0; c < 3; ++c) changes[c] = RawFoveonApplyCurve(changes[c], kLayerHueCurves[c]);
            const int common = RawSignedShift(Total(changes), 3);
            for (int c = 0; c < 3; ++c) pixel[c] = Limited(pixel[c] + changes[c] - common);
        }
    }
}

}  // namespace

void FoveonInterpolate(PixelBuffer& pixels) {
    for (int row = 0; row < pixels.Height(); ++row) SharpenLayers(pixels[row]);
    SharpenRed(pixels);
    LimitToNeighbours(pixels);
    SmoothHues(pixels);
    std::ranges::for_each(pixels.All(), Transform);
    SmoothHuesWidely(pixels);
}

}  // namespace qm::raw

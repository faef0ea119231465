#include "imagecore/canvas/textures.h"

#include <QRandomGenerator>
#include <algorithm>
#include <vector>

#include "imagecore/geometry/curves.h"
#include "platform/arithmetic.h"
#include "platform/graphics/platform_bitmap.h"

namespace qm {

void IEMakeStripedTexture(TBitmap& bitmap, int width, int height) {
    bitmap.Allocate(width, height, pf24bit);
    if (bitmap.IsEmpty()) return;
    const std::vector<double> levels = IEGaussianCurve(4, 130, 255, 0.5);
    for (int y = 0; y < height; ++y) {
        std::fill_n(bitmap.GetScanLine(y), width * sizeof(TRGB), Trunc(levels[y % levels.size()]));
    }
}

void IEMakeNoiseTexture(TBitmap& bitmap, int width, int height) {
    constexpr int kShortestStreak = 100;
    constexpr int kBrightestStreak = 10;

    bitmap.Allocate(width, height, pf24bit);
    if (bitmap.IsEmpty()) return;
    const std::vector<double> levels = IEGaussianCurve(width, 160, 208, 3);
    QRandomGenerator random(QRandomGenerator::global()->generate());
    int offset = 0;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* pixel = bitmap.GetScanLine(y);
        int streak = 0;
        for (const double level : levels) {
            pixel = std::fill_n(pixel, sizeof(TRGB), Trunc(level) + offset);
            if (++streak > kShortestStreak + random.bounded(width)) {
                offset = random.bounded(kBrightestStreak + 1);
                streak = 0;
            }
        }
    }
}

}  // namespace qm

#include "imagecore/filter/blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/filter/weighted_sum.h"
#include "imagecore/threads/parallel_rows.h"
#include "imagecore/threads/row_pass.h"
#include "platform/arithmetic.h"
#include "platform/rect.h"

namespace qm {
namespace {

constexpr int kUnitWeight = 65536;

// Applies a kernel, with the scratch space that this takes.
class Convolver {
public:
    explicit Convolver(const TIEGaussKernel& kernel) : halfWidth_(kernel.HalfWidth) {
        for (int d = -halfWidth_; d <= halfWidth_; ++d) taps_.push_back({nullptr, kernel.IntWeights[std::abs(d)]});
    }

    // `runAt(d)` gives the samples that lie d pixels from those of `dest`.
    void Apply(const auto& runAt, ByteSpan dest) {
        for (int d = -halfWidth_; d <= halfWidth_; ++d) taps_[d + halfWidth_].Samples = runAt(d);
        WeightedSum(taps_, kUnitWeight / 2, kUnitWeight, dest);
    }

    void BlurRow(const std::uint8_t* source, std::uint8_t* dest, int count, std::ptrdiff_t pixelBytes) {
        if (count < 1) return;
        const std::uint8_t* end = source + count * pixelBytes;
        padded_.clear();
        for (int i = 0; i < halfWidth_; ++i) padded_.insert(padded_.end(), source, source + pixelBytes);
        padded_.insert(padded_.end(), source, end);
        for (int i = 0; i < halfWidth_; ++i) padded_.insert(padded_.end(), end - pixelBytes, end);
        Apply([&](int d) { return &padded_[(d + halfWidth_) * pixelBytes]; }, {dest, dest + count * pixelBytes});
    }

private:
    int halfWidth_;
    std::vector<WeightedRun> taps_;
    Bytes padded_;
};

// Both passes go row by row: the vertical one mixes whole rows of the horizontal one's result.
void BlurArea(TIEBitmap& bitmap, const TRect& area, double radius, const TIEProgressEvent& progress) {
    if (!(radius > 0) || area.IsEmpty()) return;
    const int width = area.Width();
    const int height = area.Height();
    const std::ptrdiff_t pixelBytes = bitmap.GetBitCount() / 8;
    const auto areaRow = [&](int y) { return bitmap.GetScanLine(area.Top + y) + area.Left * pixelBytes; };
    const TIEWorkBitmap work = NewWorkBitmap(area.Size(), bitmap.GetBitCount());
    const int workers = std::min(WorkersFor(bitmap), WorkersForPixels(std::int64_t{width} * height));
    Convolver convolver(IEBuildGaussKernel(radius));

    auto horizontal = [&, convolver](int y) mutable {
        convolver.BlurRow(areaRow(y), work.GetScanLine(y), width, pixelBytes);
    };
    RunRowPass(height, workers, horizontal, progress, [=](int y) { return y * 100.0 / (width + height); });

    auto vertical = [&, convolver](int y) mutable {
        convolver.Apply([&](int d) { return work.GetScanLine(std::clamp(y + d, 0, height - 1)); },
                        ByteSpan(areaRow(y), width * pixelBytes));
    };
    RunRowPass(height, workers, vertical, progress,
               [=](int y) { return (height + 1.0 * y * width / height) * 100 / (width + height); });
}

}  // namespace

TIEGaussKernel IEBuildGaussKernel(double radius) {
    constexpr int kReach = TIEGaussKernel::kMaxHalfWidth;
    const auto bell = [=](int d) { return d == 0 ? 1 : std::exp(-((d / radius) * (d / radius)) / 2); };
    double total = 0;
    for (int d = -kReach; d <= kReach; ++d) total += bell(d);

    TIEGaussKernel kernel{.HalfWidth = kReach};
    for (int d = 0; d <= kReach; ++d) kernel.IntWeights[d] = Round(bell(d) * kUnitWeight / total);
    while (kernel.HalfWidth > 1 && kernel.IntWeights[kernel.HalfWidth] == 0) --kernel.HalfWidth;
    return kernel;
}

void IEGaussBlurRow8(const TIEGaussKernel& kernel, const std::uint8_t* source, std::uint8_t* dest, int count) {
    Convolver(kernel).BlurRow(source, dest, count, 1);
}

void IEGaussBlurRow24(const TIEGaussKernel& kernel, const std::uint8_t* source, std::uint8_t* dest, int count) {
    Convolver(kernel).BlurRow(source, dest, count, 3);
}

void IEGaussBlur(TIEBitmap& bitmap, double radius, const TIEProgressEvent& progress) {
    if (bitmap.GetPixelFormat() != ie8g && bitmap.GetPixelFormat() != ie24RGB) return;
    BlurArea(bitmap, BoundsOf(bitmap), radius, progress);
}

void IEBlurGrayRect(TIEBitmap& bitmap, int x1, int y1, int x2, int y2, double radius) {
    if (bitmap.GetPixelFormat() != ie8g) return;
    BlurArea(bitmap, FromInclusive({x1, y1, x2, y2}).Intersected(BoundsOf(bitmap)), radius, {});
}

}  // namespace qm

#include "imagecore/filter/blur.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/filter/mirrored_sum.h"
#include "imagecore/threads/parallel_rows.h"
#include "imagecore/threads/row_pass.h"
#include "platform/arithmetic.h"
#include "platform/bytes.h"
#include "platform/rect.h"

namespace qm {
namespace {

constexpr int kUnitWeight = kMirroredUnit;

// Applies a kernel, with the scratch space that this takes.
class Convolver {
public:
    explicit Convolver(const TIEGaussKernel& kernel)
        : halfWidth_(kernel.HalfWidth),
          before_(halfWidth_ + 1),
          after_(halfWidth_ + 1),
          weights_(kernel.IntWeights.begin(), kernel.IntWeights.begin() + halfWidth_ + 1) {}

    // `runAt(d)` gives the samples that lie d pixels from those of `dest`.
    void Apply(const auto& runAt, ByteSpan dest) {
        for (int d = 0; d <= halfWidth_; ++d) {
            before_[d] = runAt(-d);
            after_[d] = runAt(d);
        }
        MirroredSum({before_, after_, weights_}, dest);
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
    std::vector<const std::uint8_t*> before_;
    std::vector<const std::uint8_t*> after_;
    std::vector<int> weights_;
    Bytes padded_;
};

// Both passes go band by band, so that the rows of the horizontal pass are still in the cache when the vertical
// pass mixes them. Each worker keeps the rows within reach of its band's current rows in a ring of its own.
//
// The blur works in place, and a band overwrites rows that its neighbours' vertical passes still need. So the rows
// within reach of a border between bands get their horizontal pass first, into a store that both sides read.
void BlurArea(TIEBitmap& bitmap, const TRect& area, double radius, const TIEProgressEvent& progress) {
    if (!(radius > 0) || area.IsEmpty()) return;
    const int width = area.Width();
    const int height = area.Height();
    const std::ptrdiff_t pixelBytes = bitmap.GetBitCount() / 8;
    const std::ptrdiff_t rowBytes = width * pixelBytes;
    const auto areaRow = [&](int y) { return bitmap.GetScanLine(area.Top + y) + area.Left * pixelBytes; };
    const int workers = std::min(WorkersFor(bitmap), WorkersForPixels(std::int64_t{width} * height));
    const TIEGaussKernel kernel = IEBuildGaussKernel(radius);
    const int reach = kernel.HalfWidth;
    Convolver convolver(kernel);

    // The vertical pass goes down a group of rows in strips, so that the part of the ring that a strip mixes stays in
    // the second-level cache. Row by row over whole rows, every row of the ring would come from the third-level
    // cache again for each row within its reach, and with all cores doing so at once that is what would hold it up.
    constexpr int kGroupRows = 16;
    constexpr std::ptrdiff_t kStripBytes = 4096;
    const int window = kGroupRows + 2 * reach;
    const std::ptrdiff_t strips = CeilDiv(rowBytes, kStripBytes);
    const std::ptrdiff_t stripBytes = CeilDiv(rowBytes, strips);

    // The same number of bands for every worker, so that all end together on an idle machine, and a few of them, so
    // that a worker slowed by other programs leaves its last band to the others. Where the picture is tall enough, a
    // band is at least as tall as the rows that it shares with each of its neighbours.
    constexpr int kMostBandsPerWorker = 3;
    int bandsPerWorker = kMostBandsPerWorker;
    while (bandsPerWorker > 1 && height < workers * bandsPerWorker * 2 * reach) --bandsPerWorker;
    const int bandRows = workers == 1 ? height : CeilDiv(height, workers * bandsPerWorker);
    const int bands = CeilDiv(height, bandRows);
    std::vector<int> storeSlot(height, -1);
    std::vector<int> storedRows;
    for (int border = bandRows; border < height; border += bandRows) {
        for (int y = std::max(border - reach, 0); y < std::min(border + reach, height); ++y) {
            if (storeSlot[y] < 0) {
                storeSlot[y] = static_cast<int>(storedRows.size());
                storedRows.push_back(y);
            }
        }
    }
    // Every byte of it is written before it is read.
    const auto store = std::make_unique_for_overwrite<std::uint8_t[]>(storedRows.size() * rowBytes);
    const int stored = static_cast<int>(storedRows.size());
    const double percentPerRow = 100.0 / (stored + height);

    auto shared = [&, convolver](int i) mutable {
        convolver.BlurRow(areaRow(storedRows[i]), &store[i * rowBytes], width, pixelBytes);
    };
    RunRowPass(stored, workers, shared, progress, [=](int i) { return i * percentPerRow; });

    auto band = [&, convolver, ring = Bytes()](int index) mutable {
        ring.resize(window * rowBytes);
        const int first = index * bandRows;
        const int end = std::min(first + bandRows, height);
        const auto blurred = [&](int y) -> const std::uint8_t* {
            y = std::clamp(y, 0, height - 1);
            return storeSlot[y] >= 0 ? &store[storeSlot[y] * rowBytes] : &ring[y % window * rowBytes];
        };
        const auto blurIntoRing = [&](int y) {
            if (y < end && storeSlot[y] < 0) {
                convolver.BlurRow(areaRow(y), &ring[y % window * rowBytes], width, pixelBytes);
            }
        };
        for (int y = first; y < first + reach; ++y) blurIntoRing(y);
        for (int top = first; top < end; top += kGroupRows) {
            const int bottom = std::min(top + kGroupRows, end);
            for (int y = top + reach; y < bottom + reach; ++y) blurIntoRing(y);
            for (std::ptrdiff_t left = 0; left < rowBytes; left += stripBytes) {
                const std::ptrdiff_t bytes = std::min(stripBytes, rowBytes - left);
                for (int y = top; y < bottom; ++y) {
                    convolver.Apply([&](int d) { return blurred(y + d) + left; }, ByteSpan(areaRow(y) + left, bytes));
                }
            }
        }
    };
    RunRowPass(bands, workers, band, progress,
               [=](int index) { return (stored + std::min((index + 1) * bandRows, height) - 1) * percentPerRow; });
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

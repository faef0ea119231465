// Rotation that maps every pixel back into the source and interpolates there.
#include <algorithm>
#include <array>
#include <cstring>

#include "imagecore/bitmap/pinned_rows.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/resample/resample_kernels.h"
#include "imagecore/rotate/rotate.h"
#include "imagecore/rotate/turn.h"
#include "imagecore/threads/row_pass.h"

namespace qm {
namespace {

// The geometry is that of the picture in a frame of background this wide, which is cut off the result again. So the
// edges blend into the background. The frame is never built: a pixel outside the picture reads as background.
constexpr int kFrame = 3;

template <std::size_t Channels>
using Pixel = std::array<std::uint8_t, Channels>;

// Each sampler makes one pixel of the `kTaps` x `kTaps` pixels that start at `rows`; `fx` and `fy` say how far the
// position lies beyond the pixel left of and above the middle.
struct IERotateBilinearPixel {
    static constexpr int kTaps = 2;

    template <std::size_t Channels>
    static void Sample(const std::array<const std::uint8_t*, kTaps>& rows, double fx, double fy, std::uint8_t* dest) {
        Pixel<Channels> pixel;
        for (std::size_t c = 0; c < Channels; ++c) {
            const double top = rows[0][c] + (rows[0][c + Channels] - rows[0][c]) * fx;
            const double bottom = rows[1][c] + (rows[1][c + Channels] - rows[1][c]) * fx;
            pixel[c] = static_cast<std::uint8_t>(top + (bottom - top) * fy);
        }
        std::ranges::copy(pixel, dest);
    }
};

struct IERotateBicubicPixel {
    static constexpr int kTaps = 4;

    template <std::size_t Channels>
    static void Sample(const std::array<const std::uint8_t*, kTaps>& rows, double fx, double fy, std::uint8_t* dest) {
        // Without it the rounding errors of the weights would truncate a flat 255 to 254.
        constexpr double kNudge = 1e-6;
        const auto across = CubicWeights(fx);
        const auto down = CubicWeights(fy);
        for (std::size_t c = 0; c < Channels; ++c) {
            double sum = 0;
            for (int j = 0; j < kTaps; ++j) {
                const std::uint8_t* p = rows[j] + c;
                sum += down[j] * (across[0] * p[0] + across[1] * p[Channels] + across[2] * p[2 * Channels] +
                                  across[3] * p[3 * Channels]);
            }
            dest[c] = ClampByte(static_cast<int>(sum + kNudge));
        }
    }
};

template <class Sampler, std::size_t Channels>
class FramedSource {
public:
    FramedSource(const TIEBitmap& bitmap, Pixel<Channels> background)
        : rows_(bitmap), width_(bitmap.GetWidth()), height_(bitmap.GetHeight()), background_(background) {}

    // `position` counts from the frame's corner.
    void Sample(QPointF position, std::uint8_t* dest) const {
        const int x = static_cast<int>(position.x());
        const int y = static_cast<int>(position.y());
        const int left = x - kFrame - (kTaps / 2 - 1);
        const int top = y - kFrame - (kTaps / 2 - 1);
        const double fx = position.x() - x;
        const double fy = position.y() - y;

        if (left >= 0 && top >= 0 && left + kTaps <= width_ && top + kTaps <= height_) {
            std::array<const std::uint8_t*, kTaps> rows;
            for (int j = 0; j < kTaps; ++j) rows[j] = rows_[top + j] + left * Channels;
            Sampler::template Sample<Channels>(rows, fx, fy, dest);
        } else if (left <= -kTaps || top <= -kTaps || left >= width_ || top >= height_) {
            std::ranges::copy(background_, dest);
        } else {
            SampleAtEdge(left, top, fx, fy, dest);
        }
    }

private:
    static constexpr int kTaps = Sampler::kTaps;

    [[gnu::cold]] void SampleAtEdge(int left, int top, double fx, double fy, std::uint8_t* dest) const {
        std::uint8_t window[kTaps][kTaps * Channels];
        std::array<const std::uint8_t*, kTaps> rows;
        for (int j = 0; j < kTaps; ++j) {
            for (int i = 0; i < kTaps; ++i) std::copy_n(PixelAt(left + i, top + j), Channels, &window[j][i * Channels]);
            rows[j] = window[j];
        }
        Sampler::template Sample<Channels>(rows, fx, fy, dest);
    }

    const std::uint8_t* PixelAt(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ ? rows_[y] + x * Channels : background_.data();
    }

    PinnedRows rows_;
    int width_;
    int height_;
    Pixel<Channels> background_;
};

template <class Sampler, std::size_t Channels>
TIEBitmap Rotated(const TIEBitmap& bitmap, double angle, Pixel<Channels> background, const TIEProgressEvent& progress) {
    const QSize frames(2 * kFrame, 2 * kFrame);
    const Turn turn(angle);
    const QSize framedSource = bitmap.GetSize() + frames;
    // Near a right angle the frame is narrower than three pixels on some sides, and the turned picture would lose
    // its edge.
    const QSize size = (turn.Bounds(framedSource - QSize(1, 1)) - frames)
                           .expandedTo(turn.Covering(bitmap.GetSize()))
                           .expandedTo({1, 1});
    const QSize framedResult = size + frames;

    TIEBitmap result = NewBitmapLike(bitmap, size);
    const FramedSource<Sampler, Channels> source(bitmap, background);
    const auto sampleRow = [&](int y) {
        const InverseMapping sourceOf(turn, framedSource, framedResult);
        std::uint8_t* to = result.GetScanLine(y);
        for (int x = 0, width = size.width(); x < width; ++x, to += Channels) {
            source.Sample(sourceOf(x + kFrame, y + kFrame), to);
        }
    };
    RunRowPass(size.height(), WorkersFor(result), sampleRow, progress,
               [&](int y) { return (y + kFrame) * 100.0 / framedResult.height(); });
    return result;
}

template <std::size_t Channels>
void Rotate(TIEBitmap& bitmap, double angle, TIEAntialiasMode mode, Pixel<Channels> background,
            const TIEProgressEvent& progress) {
    const auto engine =
        mode == ierBicubic ? Rotated<IERotateBicubicPixel, Channels> : Rotated<IERotateBilinearPixel, Channels>;
    TurnInPlace(bitmap, angle, [&] { return engine(bitmap, angle, background, progress); });
}

}  // namespace

void IERotateAntialias24(TIEBitmap& bitmap, double angle, TIEAntialiasMode mode, TColor background,
                         const TIEProgressEvent& progress) {
    const TRGB color = ToRGB(background);
    if (bitmap.GetPixelFormat() == ie24RGB) Rotate<3>(bitmap, angle, mode, {color.B, color.G, color.R}, progress);
}

void IERotateAntialias8(TIEBitmap& plane, double angle, TIEAntialiasMode mode, std::uint8_t background) {
    if (plane.GetBitCount() == 8) Rotate<1>(plane, angle, mode, {background}, {});
}

}  // namespace qm

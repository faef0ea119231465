// Rotation that maps every pixel back into the source and interpolates there.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "imagecore/bitmap/pinned_rows.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/library/instruction_set.h"
#include "imagecore/resample/resample_kernels.h"
#include "imagecore/rotate/bilinear_lanes.h"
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

// The terms of every column of the result, one array for each, so that a vector loads several columns at once.
struct ColumnTerms {
    ColumnTerms(const InverseMapping& mapping, int first, int count) : TimesCos(count), TimesSin(count) {
        for (int x = 0; x < count; ++x) {
            const InverseMapping::Terms terms = mapping.Across(first + x);
            TimesCos[x] = terms.TimesCos;
            TimesSin[x] = terms.TimesSin;
        }
    }

    std::vector<double> TimesCos;
    std::vector<double> TimesSin;
};

template <class Sampler, std::size_t Channels>
class FramedSource {
public:
    FramedSource(const TIEBitmap& bitmap, Pixel<Channels> background)
        : rows_(bitmap), width_(bitmap.GetWidth()), height_(bitmap.GetHeight()), background_(background) {}

    // Samples columns first .. end - 1 of one row of the result, whose own terms are `down`.
    void SampleRow(const InverseMapping& mapping, const ColumnTerms& columns, int first, int end,
                   InverseMapping::Terms down, std::uint8_t* row) const {
        const auto [from, to] = ColumnsInside(mapping, columns, first, end, down);
        FillBackground(row + first * Channels, from - first);
        int x = from;
#ifdef __x86_64__
        if constexpr (std::is_same_v<Sampler, IERotateBilinearPixel>) {
            const InstructionSet instructions = UsableInstructionSet();
            if (instructions >= InstructionSet::Avx512) {
                x = SampleInLanes<Avx512Lanes>(mapping, columns, from, to, down, row);
            } else if (instructions >= InstructionSet::Avx2) {
                x = SampleInLanes<Avx2Lanes>(mapping, columns, from, to, down, row);
            }
        }
#endif
        for (; x < to; ++x) SampleColumn(mapping, columns, x, down, row);
        FillBackground(row + to * Channels, end - to);
    }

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

    // The columns first .. end - 1 of a row whose positions may lie near enough to the picture to read from it; all
    // others lie well outside, by a pixel at least, and are background. A row maps onto a straight line in the source,
    // so its ends tell where that line enters and leaves; the margin of a pixel dwarfs the rounding of that estimate.
    std::pair<int, int> ColumnsInside(const InverseMapping& mapping, const ColumnTerms& columns, int first, int end,
                                      InverseMapping::Terms down) const {
        if (end - first < 2) return {first, end};
        const QPointF start = mapping.Combined({columns.TimesCos[first], columns.TimesSin[first]}, down);
        const QPointF last = mapping.Combined({columns.TimesCos[end - 1], columns.TimesSin[end - 1]}, down);
        const QPointF step = (last - start) / (end - 1 - first);
        // Sample reads the picture for a position whose whole part is at least kFrame + kTaps / 2 - kTaps, and less
        // than the picture's size + kFrame + kTaps / 2 - 1.
        constexpr int kFirstWhole = kFrame + kTaps / 2 - kTaps;
        constexpr int kPastLastWhole = kFrame + kTaps / 2 - 1;  // beyond the picture's size
        constexpr double kMargin = 1;
        constexpr double kLow = kFirstWhole - kMargin;
        const double span = static_cast<double>(end - first);
        double from = 0;
        double to = span;
        const auto narrow = [&](double at, double slope, int size) {
            const double high = size + kPastLastWhole + kMargin;
            if (slope == 0) {
                if (at < kLow || at > high) to = from;
                return;
            }
            const double enter = (kLow - at) / slope;
            const double leave = (high - at) / slope;
            from = std::max(from, std::min(enter, leave));
            to = std::min(to, std::max(enter, leave));
        };
        narrow(start.x(), step.x(), width_);
        narrow(start.y(), step.y(), height_);
        if (!(from < to)) return {first, first};
        return {first + static_cast<int>(std::ceil(std::clamp(from, 0.0, span))),
                first + static_cast<int>(std::min(std::floor(to) + 1, span))};
    }

    void FillBackground(std::uint8_t* dest, int count) const {
        if (count <= 0) return;
        std::ranges::copy(background_, dest);
        const std::size_t bytes = std::size_t{Channels} * count;
        for (std::size_t done = Channels; done < bytes; done *= 2) {
            std::memcpy(dest + done, dest, std::min(done, bytes - done));
        }
    }

    void SampleColumn(const InverseMapping& mapping, const ColumnTerms& columns, int x, InverseMapping::Terms down,
                      std::uint8_t* row) const {
        Sample(mapping.Combined({columns.TimesCos[x], columns.TimesSin[x]}, down), row + x * Channels);
    }

#ifdef __x86_64__
    // The vector loops, `Lanes::kCount` pixels at a time, where all of them lie inside the picture with room for a
    // read of eight bytes at each; a group that does not goes one by one. Returns the columns done.
    template <class Lanes>
    int SampleInLanes(const InverseMapping& mapping, const ColumnTerms& columns, int first, int end,
                      InverseMapping::Terms down, std::uint8_t* row) const {
        if (!stride_) return first;  // rows that lie apart, as those of a picture on a temporary file, go one by one
        const LanePicture picture{.FirstRow = rows_[0],
                                  .Stride = *stride_,
                                  .Width = width_,
                                  .Height = height_,
                                  .Frame = kFrame,
                                  .Channels = int{Channels}};
        const QPointF center = mapping.SourceCenter();
        const LaneRow lanes{.TimesCos = columns.TimesCos.data(),
                            .TimesSin = columns.TimesSin.data(),
                            .RowTimesSin = down.TimesSin,
                            .RowTimesCos = down.TimesCos,
                            .CenterX = center.x(),
                            .CenterY = center.y(),
                            .Dest = row};
        for (int x = first;;) {
            x = Lanes::Sample(picture, lanes, x, end);
            if (x + Lanes::kCount > end) return x;
            for (const int group = x + Lanes::kCount; x < group; ++x) SampleColumn(mapping, columns, x, down, row);
        }
    }
#endif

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
    std::optional<std::int32_t> stride_ = rows_.EvenStride();  // the vector loops need one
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
    const InverseMapping sourceOf(turn, framedSource, framedResult);
    const ColumnTerms columns(sourceOf, kFrame, size.width());
    // Tiles of rows, each row of a tile running at a slant through the source close beside the one above it: so
    // the source lines that a tile reads stay in the second-level cache from its first row to its last. Tiles much
    // smaller spend more on starting their short runs than they save. A small picture gets lower tiles, so that the
    // progress still moves in steps of a few percent and every core gets a share. The tiles go down each band of
    // columns first: so the workers that start side by side write to rows apart, whose pages the system gives them
    // each on its own. Across a band they would all wait for the first of them to have the same large page cleared.
    constexpr int kTileColumns = 1024;
    constexpr int kLeastTilesDown = 32;
    const int width = size.width();
    const int height = size.height();
    const int tileRows = std::clamp(height / kLeastTilesDown, 1, 128);
    const int tilesAcross = (width + kTileColumns - 1) / kTileColumns;
    const int tilesDown = (height + tileRows - 1) / tileRows;
    const auto sampleTile = [&](int tile) {
        const int top = tile % tilesDown * tileRows;
        const int left = tile / tilesDown * kTileColumns;
        const int right = std::min(width, left + kTileColumns);
        for (int y = top; y < std::min(height, top + tileRows); ++y) {
            source.SampleRow(sourceOf, columns, left, right, sourceOf.Down(y + kFrame), result.GetScanLine(y));
        }
    };
    const int tiles = tilesDown * tilesAcross;
    RunRowPass(tiles, WorkersFor(result), sampleTile, progress, [&](int tile) { return tile * 100.0 / tiles; });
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

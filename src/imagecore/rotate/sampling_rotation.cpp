// Rotation that maps every pixel back into the source and interpolates there.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "imagecore/bitmap/pinned_rows.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/library/instruction_set.h"
#include "imagecore/resample/resample_kernels.h"
#include "imagecore/rotate/rotate.h"
#include "imagecore/rotate/turn.h"
#include "imagecore/threads/row_pass.h"

#ifdef __x86_64__
#include <immintrin.h>
#endif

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

// The terms of every column of the result, one array for each, so that a vector loads four columns at once.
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
        int x = first;
#ifdef __x86_64__
        if constexpr (std::is_same_v<Sampler, IERotateBilinearPixel>) {
            if (UsableInstructionSet() >= InstructionSet::Avx2) {
                x = SampleBilinearQuads(mapping, columns, first, end, down, row);
            }
        }
#endif
        for (; x < end; ++x) SampleColumn(mapping, columns, x, down, row);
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

    void SampleColumn(const InverseMapping& mapping, const ColumnTerms& columns, int x, InverseMapping::Terms down,
                      std::uint8_t* row) const {
        Sample(mapping.Combined({columns.TimesCos[x], columns.TimesSin[x]}, down), row + x * Channels);
    }

#ifdef __x86_64__
    // The bilinear sampler four pixels at a time, with its very operations in doubles, where all four lie inside the
    // picture with room for a read of eight bytes at each; others go one by one. Returns the columns done.
    [[gnu::target("avx2")]] int SampleBilinearQuads(const InverseMapping& mapping, const ColumnTerms& columns,
                                                    int first, int end, InverseMapping::Terms down,
                                                    std::uint8_t* row) const {
        constexpr int kReadBytes = sizeof(std::uint64_t);
        const QPointF center = mapping.SourceCenter();
        const __m256d rowSin = _mm256_set1_pd(down.TimesSin);
        const __m256d rowCos = _mm256_set1_pd(down.TimesCos);
        const __m256d centerX = _mm256_set1_pd(center.x());
        const __m256d centerY = _mm256_set1_pd(center.y());
        const __m128i frame = _mm_set1_epi32(kFrame);
        const __m128i lastLeft = _mm_set1_epi32(width_ - (kReadBytes + Channels - 1) / int{Channels});
        const __m128i lastTop = _mm_set1_epi32(height_ - 2);
        const __m128i none = _mm_set1_epi32(-1);

        int x = first;
        for (; x + 4 <= end; x += 4) {
            std::uint8_t* to = row + x * Channels;
            const __m256d u = _mm256_add_pd(_mm256_sub_pd(_mm256_loadu_pd(&columns.TimesCos[x]), rowSin), centerX);
            const __m256d v = _mm256_add_pd(_mm256_add_pd(_mm256_loadu_pd(&columns.TimesSin[x]), rowCos), centerY);
            const __m128i wholeU = _mm256_cvttpd_epi32(u);
            const __m128i wholeV = _mm256_cvttpd_epi32(v);
            __m128i left = _mm_sub_epi32(wholeU, frame);
            __m128i top = _mm_sub_epi32(wholeV, frame);
            const __m128i inside =
                _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(left, none), _mm_cmpgt_epi32(top, none)),
                              _mm_and_si128(_mm_cmpgt_epi32(_mm_add_epi32(lastLeft, _mm_set1_epi32(1)), left),
                                            _mm_cmpgt_epi32(_mm_add_epi32(lastTop, _mm_set1_epi32(1)), top)));
            if (_mm_movemask_epi8(inside) != 0xFFFF) {
                for (int i = 0; i < 4; ++i) SampleColumn(mapping, columns, x + i, down, row);
                continue;
            }
            const __m256d fx = _mm256_sub_pd(u, _mm256_cvtepi32_pd(wholeU));
            const __m256d fy = _mm256_sub_pd(v, _mm256_cvtepi32_pd(wholeV));
            // Plain loads into registers: the processor's gathers are slower, and so is a vector load of values
            // just stored one by one.
            std::int64_t runs[2][4];  // the eight bytes from the left pixel on, in the upper and lower row
            for (int i = 0; i < 4; ++i) {
                const int column = _mm_cvtsi128_si32(left) * int{Channels};
                const int line = _mm_cvtsi128_si32(top);
                for (int j = 0; j < 2; ++j) std::memcpy(&runs[j][i], rows_[line + j] + column, sizeof runs[j][i]);
                top = _mm_srli_si128(top, 4);
                left = _mm_srli_si128(left, 4);
            }
            const __m256i pixels[2] = {_mm256_setr_epi64x(runs[0][0], runs[0][1], runs[0][2], runs[0][3]),
                                       _mm256_setr_epi64x(runs[1][0], runs[1][1], runs[1][2], runs[1][3])};
            __m128i values[Channels];
            for (std::size_t c = 0; c < Channels; ++c) {
                __m256d mixed[2];
                for (int j = 0; j < 2; ++j) {
                    const NearAndFar channel = Channel(pixels[j], c);
                    mixed[j] = _mm256_add_pd(channel.Near, _mm256_mul_pd(_mm256_sub_pd(channel.Far, channel.Near), fx));
                }
                values[c] =
                    _mm256_cvttpd_epi32(_mm256_add_pd(mixed[0], _mm256_mul_pd(_mm256_sub_pd(mixed[1], mixed[0]), fy)));
            }
            StorePixels(values, to);
        }
        return x;
    }

    // Channel `c` of the left and of the right pixel in each of four runs of eight bytes, as doubles.
    struct NearAndFar {
        __m256d Near;
        __m256d Far;
    };
    [[gnu::target("avx2")]] static NearAndFar Channel(__m256i runs, std::size_t c) {
        const char near = static_cast<char>(c);
        const char far = static_cast<char>(c + Channels);
        constexpr char z = -128;  // a shuffle index that gives 0
        const __m128i lane = _mm_setr_epi8(near, z, z, z, near + 8, z, z, z, far, z, z, z, far + 8, z, z, z);
        const __m256i bytes = _mm256_shuffle_epi8(runs, _mm256_broadcastsi128_si256(lane));
        const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
        return {_mm256_cvtepi32_pd(_mm256_castsi256_si128(ordered)),
                _mm256_cvtepi32_pd(_mm256_extracti128_si256(ordered, 1))};
    }

    // Four pixels from their channels' values, each 0 .. 255.
    [[gnu::target("avx2")]] static void StorePixels(const __m128i (&values)[Channels], std::uint8_t* to) {
        if constexpr (Channels == 1) {
            const __m128i words = _mm_packs_epi32(values[0], values[0]);
            const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
            std::memcpy(to, &bytes, 4);
        } else {
            static_assert(Channels == 3);
            const __m128i words = _mm_packs_epi32(values[0], values[1]);
            const __m128i bytes = _mm_packus_epi16(words, _mm_packs_epi32(values[2], values[2]));
            const __m128i pixels =
                _mm_shuffle_epi8(bytes, _mm_setr_epi8(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, 0, 0, 0, 0));
            std::array<std::uint8_t, 16> all;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(all.data()), pixels);
            std::memcpy(to, all.data(), 12);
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
    // Tiles of a few rows and some dozens of columns read a patch of the source that stays in the first-level cache.
    constexpr int kTileRows = 16;
    constexpr int kTileColumns = 64;
    const int width = size.width();
    const int height = size.height();
    const auto sampleBand = [&](int band) {
        const int top = band * kTileRows;
        const int bottom = std::min(top + kTileRows, height);
        for (int left = 0; left < width; left += kTileColumns) {
            const int right = std::min(left + kTileColumns, width);
            for (int y = top; y < bottom; ++y) {
                source.SampleRow(sourceOf, columns, left, right, sourceOf.Down(y + kFrame), result.GetScanLine(y));
            }
        }
    };
    RunRowPass(CeilDiv(height, kTileRows), WorkersFor(result), sampleBand, progress, [&](int band) {
        return (std::min((band + 1) * kTileRows, height) - 1 + kFrame) * 100.0 / framedResult.height();
    });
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

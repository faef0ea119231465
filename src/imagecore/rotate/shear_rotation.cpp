// Rotation by whole quarter turns and then three shears: horizontal, vertical and horizontal again.
#include <algorithm>
#include <array>
#include <cmath>

#include "imagecore/bitmap/staging.h"
#include "imagecore/rotate/flip.h"
#include "imagecore/rotate/rotate.h"
#include "imagecore/rotate/turn.h"
#include "imagecore/threads/row_pass.h"

namespace qm {
namespace {

constexpr int kFractionBits = 12;
constexpr int kOne = 1 << kFractionBits;

// A row or a column of pixels.
template <class Byte>
struct Line {
    Byte* First;
    std::ptrdiff_t Stride;
    int Length;

    Byte* operator[](int index) const { return First + index * Stride; }
};

// A shift by `Whole` pixels and `Fraction` / 4096 of one. The fraction may be negative.
struct Shift {
    int Whole;
    int Fraction;
};

// (previous * fraction + current * (1 - fraction) + 1/2), rounded with ties to even.
std::uint8_t Blend(int previous, int current, int fraction) {
    const int sum = previous * fraction + current * (kOne - fraction) + kOne / 2;
    const int isOdd = sum >> kFractionBits & 1;
    return ClampByte((sum + kOne / 2 - 1 + isOdd) >> kFractionBits);
}

template <std::size_t Channels>
struct Shearer {
    std::array<std::uint8_t, Channels> Background;
    bool Blends;

    void Shear(Line<const std::uint8_t> source, Line<std::uint8_t> dest, Shift shift) const {
        for (int i = 0; i < dest.Length; ++i) std::ranges::copy(Background, dest[i]);

        const std::uint8_t* previous = Background.data();
        const auto place = [&](int index, const std::uint8_t* pixel) {
            if (index < 0 || index >= dest.Length) return;
            std::uint8_t* to = dest[index];
            for (std::size_t c = 0; c < Channels; ++c)
                to[c] = Blends ? Blend(previous[c], pixel[c], shift.Fraction) : pixel[c];
            previous = pixel;
        };
        for (int i = 0; i < source.Length; ++i) place(shift.Whole + i, source[i]);
        if (shift.Fraction > 0) place(shift.Whole + source.Length, Background.data());
    }

    // `angle` lies within 45 degrees of 0.
    TIEBitmap Rotated(const TIEBitmap& source, double angle, const TIEProgressEvent& progress) const {
        const Turn turn(angle);
        const double tangent = std::abs(std::sin(turn.Radians / 2) / std::cos(turn.Radians / 2));
        const double sine = std::abs(turn.Sin);
        const auto along = [=](int index, int count) { return angle > 0 ? index : count - index; };
        const auto rounded = [](double offset, int skew) {
            return Shift{Round(offset) - skew, Round((offset - Round(offset)) * kOne)};
        };

        // The skews are the margins of pure background that the second and the third shear leave out.
        const int width = source.GetWidth();
        const int height = source.GetHeight();
        const int width1 = Round(height * tangent + width + 1);
        const int skew2 = Round((width1 - width) * sine);
        const int height2 = Round(sine * width1 + height + 1);
        const int skew3 = Round(tangent * (height2 - height - skew2));
        const int height3 = height2 - 2 * skew2;
        const int width3 = Round(tangent * height3 + width1 + 1 - 2 * skew3);

        const TIEWorkBitmap first = NewWorkBitmap({width1, height}, 8 * Channels);
        const TIEWorkBitmap second = NewWorkBitmap({width1, height2}, 8 * Channels);
        TIEBitmap result = NewBitmapLike(source, {width3, height3});

        const int workers = WorkersFor(source, result);
        const auto runPass = [&](int lines, int linesBefore, const RowWork& work) {
            RunRowPass(lines, workers, work, progress,
                       [&](int line) { return (linesBefore + line) * (100.0 / (height + width1 + height3)); });
        };
        runPass(height, 0, [&](int y) {
            const double offset = tangent * along(y, height);
            Shear({source.GetScanLine(y), Channels, width}, {first.GetScanLine(y), Channels, width1},
                  {Round(offset), Trunc((offset - Round(offset)) * kOne)});
        });
        runPass(width1, height, [&](int x) {
            Shear({first.GetScanLine(0) + x * Channels, -first.GetRowLen(), height},
                  {second.GetScanLine(0) + x * Channels, -second.GetRowLen(), height2},
                  rounded(sine * (width1 - along(x, width1)), skew2));
        });
        runPass(height3, height + width1, [&](int y) {
            Shear({second.GetScanLine(y), Channels, width1}, {result.GetScanLine(y), Channels, width3},
                  rounded(tangent * along(y, height3), skew3));
        });
        return result;
    }

    void Rotate(TIEBitmap& bitmap, double angle, const TIEProgressEvent& progress) const {
        // To the thousandth of a degree.
        const double folded = std::fmod(std::trunc(angle * 1000), 360'000) / 1000;
        TurnInPlace(bitmap, folded, [&] {
            int quarters = 0;
            double rest = folded;
            // NOLINTBEGIN(clang-analyzer-security.FloatLoopCounter): whole quarters are exact in a double.
            for (; rest > 45; rest -= 90) ++quarters;
            for (; rest < -45; rest += 90) --quarters;
            // NOLINTEND(clang-analyzer-security.FloatLoopCounter)
            if (quarters == 0) return Rotated(bitmap, rest, progress);
            return Rotated(TurnedPixels(bitmap, quarters), rest, progress);
        });
    }
};

}  // namespace

void IERotateBitmap(TIEBitmap& bitmap, double angle, bool blend, TRGB background, const TIEProgressEvent& progress) {
    if (bitmap.GetPixelFormat() == ie24RGB) {
        Shearer<3>{{background.B, background.G, background.R}, blend}.Rotate(bitmap, angle, progress);
    } else if (bitmap.GetPixelFormat() == ie1g) {
        IERotate1Bit(bitmap, angle, background.B != 0 && background.G != 0 && background.R != 0, progress);
    } else {
        IERotateGeneric(bitmap, angle, ToColor(background), progress);
    }
}

void IERotateGrayPlane(TIEBitmap& plane, double angle, bool blend, std::uint8_t background,
                       const TIEProgressEvent& progress) {
    if (plane.GetBitCount() == 8) Shearer<1>{{background}, blend}.Rotate(plane, angle, progress);
}

}  // namespace qm

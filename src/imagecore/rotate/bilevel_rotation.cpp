#include <cmath>

#include "imagecore/bitmap/staging.h"
#include "imagecore/rotate/gather_pixels.h"
#include "imagecore/rotate/rotate.h"
#include "imagecore/rotate/turn.h"

namespace qm {
namespace {

// The geometry of 1-bit pictures: sine and cosine have four decimals, and every term is truncated.
TIEBitmap RotatedCoarsely(const TIEBitmap& source, double angle, int background, const TIEProgressEvent& progress) {
    const Turn turn(-angle);
    const double cos = Trunc(turn.Cos * 10000) / 10000.0;
    const double sin = Trunc(turn.Sin * 10000) / 10000.0;
    const int width = source.GetWidth();
    const int height = source.GetHeight();
    const QSize size = QSize(Trunc(std::abs(width * cos) + std::abs(height * sin)),
                             Trunc(std::abs(width * sin) + std::abs(height * cos)))
                           .expandedTo({1, 1});
    TIEBitmap result = NewBitmapLike(source, size);
    result.Fill(background);
    const auto sourceOf = [=](int x, int y) {
        const double across = x - (size.width() / 2.0 - 0.5);
        const double down = y - (size.height() / 2.0 - 0.5);
        return QPoint(Trunc(width / 2.0 - 0.5 + sin * down) + Trunc(cos * across),
                      Trunc(height / 2.0 - 0.5 + cos * down) + Trunc(-sin * across));
    };
    GatherPixels(source, result, sourceOf, progress);
    return result;
}

}  // namespace

void IERotate1Bit(TIEBitmap& bitmap, double angle, bool backgroundBit, const TIEProgressEvent& progress) {
    TurnInPlace(bitmap, angle, [&] { return RotatedCoarsely(bitmap, angle, backgroundBit, progress); });
}

void IERotate1BitPlane(TIEBitmap& plane, double angle, std::uint8_t background) {
    TurnInPlace(plane, angle, [&] { return RotatedCoarsely(plane, angle, background, {}); });
}

}  // namespace qm

#include "imagecore/bitmap/staging.h"
#include "imagecore/rotate/flip.h"
#include "imagecore/rotate/gather_pixels.h"
#include "imagecore/rotate/rotate.h"
#include "imagecore/rotate/turn.h"

namespace qm {
namespace {

TIEBitmap RotatedNearest(const TIEBitmap& source, double angle, int background, const TIEProgressEvent& progress) {
    const Turn turn(angle);
    TIEBitmap result = NewBitmapLike(source, turn.Bounds(source.GetSize()));
    if (source.GetPixelFormat() != ie1g) result.Fill(background);
    const auto nearest = [mapping = InverseMapping(turn, source.GetSize(), result.GetSize())](int x, int y) {
        const QPointF position = mapping(x, y);
        return QPoint(Round(position.x()), Round(position.y()));
    };
    GatherPixels(source, result, nearest, progress);
    return result;
}

}  // namespace

void IERotateTo(const TIEBitmap& source, TIEBitmap& dest, double angle, int background,
                const TIEProgressEvent& progress) {
    if (source.IsEmpty() || !std::isfinite(angle) || std::fmod(angle, 360) == 0) {
        dest.Assign(source);
    } else if (IEIsRightAngle(angle)) {
        ReplacePicture(dest, TurnedPixels(source, QuartersIn(angle)));
    } else {
        ReplacePicture(dest, RotatedNearest(source, angle, background, progress));
    }
}

void IERotateGeneric(TIEBitmap& bitmap, double angle, int background, const TIEProgressEvent& progress) {
    TurnInPlace(bitmap, angle, [&] { return RotatedNearest(bitmap, angle, background, progress); });
}

}  // namespace qm

#include "imagecore/rotate/flip.h"

#include "imagecore/bitmap/staging.h"
#include "imagecore/rotate/gather_pixels.h"

namespace qm {
namespace {

// Where the result's top-left pixel lies in the source, and the steps there that one pixel right and down stand for.
struct Walk {
    QPoint Start;
    QPoint Right;
    QPoint Down;
};

TIEBitmap Rearranged(const TIEBitmap& source, const Walk& walk) {
    const bool transposes = walk.Right.x() == 0;
    TIEBitmap result = NewBitmapLike(source, transposes ? source.GetSize().transposed() : source.GetSize());
    GatherPixels(source, result, [walk](int x, int y) { return walk.Start + x * walk.Right + y * walk.Down; });
    return result;
}

}  // namespace

void IEFlip(TIEBitmap& bitmap, TFlipDir direction) {
    if (bitmap.IsEmpty()) return;
    const Walk walk = direction == fdHorizontal ? Walk{{bitmap.GetWidth() - 1, 0}, {-1, 0}, {0, 1}}
                                                : Walk{{0, bitmap.GetHeight() - 1}, {1, 0}, {0, -1}};
    ReplacePicture(bitmap, TransformedWithAlpha(bitmap, [&](auto& plane) { return Rearranged(plane, walk); }));
}

void TurnByQuarters(TIEBitmap& bitmap, int quarters) {
    if (bitmap.IsEmpty() || quarters % 4 == 0) return;
    ReplacePicture(bitmap, TransformedWithAlpha(bitmap, [=](auto& plane) { return TurnedPixels(plane, quarters); }));
}

TIEBitmap TurnedPixels(const TIEBitmap& source, int quarters) {
    const int right = source.GetWidth() - 1;
    const int bottom = source.GetHeight() - 1;
    const Walk walks[] = {
        {{0, 0}, {1, 0}, {0, 1}},
        {{right, 0}, {0, 1}, {-1, 0}},
        {{right, bottom}, {-1, 0}, {0, -1}},
        {{0, bottom}, {0, -1}, {1, 0}},
    };
    return Rearranged(source, walks[quarters & 3]);
}

}  // namespace qm

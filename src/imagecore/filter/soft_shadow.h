// Soft drop shadows, cast by whatever a bitmap's alpha channel leaves visible.
#pragma once

#include <QPoint>

#include "imagecore/progress.h"
#include "platform/graphics/color.h"

namespace qm {

class TIEBitmap;

struct SoftShadow {
    double Radius = 0;
    QPoint Offset;
    TRGB Color{};
    int Intensity = 100;  // 0..100
};

// With `adaptSize` the canvas first grows by a transparent margin that has room for the shadow.
void IEApplySoftShadow(TIEBitmap& bitmap, const SoftShadow& shadow, bool adaptSize,
                       const TIEProgressEvent& progress = {});

// The shadow of what lies in one inclusive rectangle. Radius 0 asks for a quick 3 x 3 blur. Returns how far beyond
// the rectangle the shadow may reach, which is all that it reads and writes.
int IEObjectSoftShadow(TIEBitmap& bitmap, int x1, int y1, int x2, int y2, const SoftShadow& shadow);
int IEObjectSoftShadowMargin(const SoftShadow& shadow);

}  // namespace qm

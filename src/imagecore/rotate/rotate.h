// Turning bitmaps by any angle. Angles are in degrees, counter-clockwise on the screen; the canvas grows to fit.
#pragma once

#include <cstdint>

#include "imagecore/progress.h"
#include "platform/graphics/color.h"

namespace qm {

class TIEBitmap;

enum TIEAntialiasMode : std::uint8_t {
    ierFast,  // three shears
    ierBilinear,
    ierBicubic,
};

// Turns the picture and its alpha channel with the best engine for the request. The uncovered corners get
// `background`, and become transparent if there is an alpha channel.
void RotateWithAlpha(TIEBitmap& bitmap, double angle, bool antiAlias, TIEAntialiasMode mode, TColor background,
                     const TIEProgressEvent& progress = {});

bool IEIsRightAngle(double angle);

// The engines. Those that work in place take the alpha channel along when the turn is exact; at any other angle
// they drop it, and the caller turns it as a plane of its own.

// Nearest neighbour, for every pixel format. `background` is read as by `TIEBitmap::Fill`. `IERotateTo` reallocates
// `dest` and turns the pixels only.
void IERotateTo(const TIEBitmap& source, TIEBitmap& dest, double angle, int background,
                const TIEProgressEvent& progress = {});
void IERotateGeneric(TIEBitmap& bitmap, double angle, int background, const TIEProgressEvent& progress = {});

// Quarter turns and three shears for `ie24RGB`; `IERotate1Bit` for `ie1g`; nearest neighbour for the rest.
void IERotateBitmap(TIEBitmap& bitmap, double angle, bool blend, TRGB background,
                    const TIEProgressEvent& progress = {});
// The same shears for an `ie8g` or `ie8p` plane.
void IERotateGrayPlane(TIEBitmap& plane, double angle, bool blend, std::uint8_t background,
                       const TIEProgressEvent& progress = {});

void IERotate1Bit(TIEBitmap& bitmap, double angle, bool backgroundBit, const TIEProgressEvent& progress = {});
// A byte plane with exactly the geometry of `IERotate1Bit`.
void IERotate1BitPlane(TIEBitmap& plane, double angle, std::uint8_t background);

// Bilinear or bicubic sampling of an `ie24RGB` bitmap, and of a byte plane.
void IERotateAntialias24(TIEBitmap& bitmap, double angle, TIEAntialiasMode mode, TColor background,
                         const TIEProgressEvent& progress = {});
void IERotateAntialias8(TIEBitmap& plane, double angle, TIEAntialiasMode mode, std::uint8_t background);

}  // namespace qm

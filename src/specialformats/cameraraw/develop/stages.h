// From the loaded samples to a picture, in the order in which the stages run.
#pragma once

#include <vector>

#include "imagecore/bitmap/bitmap.h"
#include "metadata/params/special_params.h"
#include "specialformats/cameraraw/context.h"

namespace qm::raw {

// Before loading: puts the caller's red and blue multipliers into the matrix, and makes the two greens two colours if
// that is wanted.
void ApplyColorOptions(Camera& camera, const CameraRawParams& options);

// Takes off the black level and balances the white.
void RawScaleColors(RawContext& context, const CameraRawParams& options);
// In its place, for a sensor with three layers.
void FoveonInterpolate(PixelBuffer& pixels);

// Gives every pixel but those of the border its missing colours. The refinement by gradients needs its terms in the
// code tables.
void VngInterpolate(RawContext& context, bool bilinearOnly);

// Counts pixels by an eighth of their luminance.
using LumaHistogram = std::vector<int>;
LumaHistogram RawConvertColors(RawContext& context);

struct Exposure {
    float Gamma;
    float Brightness;
};

// To ie24RGB and to ieRGB48. The brightest hundredth of the picture sets the white point.
TIEBitmap WritePpm(RawContext& context, const LumaHistogram& histogram, Exposure exposure);
TIEBitmap WritePpm16(RawContext& context, const LumaHistogram& histogram, Exposure exposure);

// Sets upright a picture of either format that stands on a corner between black triangles. The top corner is where the
// first row is not black, or else at `cornerColumn`.
void RawRotateDiagonal(TIEBitmap& bitmap, int cornerColumn);

}  // namespace qm::raw

// CMYK to and from sRGB, and the default profiles that this goes through. Any thread may convert.
#pragma once

#include <span>

#include "imagecore/bitmap/pixel_format.h"
#include "platform/graphics/color.h"

namespace qm {

// Through the default CMYK profile when IECmykProfileConversion is on and the profile is installed, else by
// arithmetic. A run is much cheaper than its pixels one by one; the target is at least as long as the source.
TRGB CmykToRgb(TCMYK inks);
TCMYK RgbToCmyk(TRGB color);
void CmykToRgb(std::span<const TCMYK> inks, std::span<TRGB> colors);
void RgbToCmyk(std::span<const TRGB> colors, std::span<TCMYK> inks);

// A profile for coated offset printing, which the system's libgs-common package provides.
inline constexpr const char* kDefaultCmykProfilePath = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// The first call reads the profile and prepares both directions. False when it is missing or damaged.
bool LoadDefaultCmykProfile();

// For shut-down: no conversion may be running.
void FreeDefaultColorProfiles();

}  // namespace qm

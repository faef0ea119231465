// What steers the drawing of one bitmap into another.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "imagecore/bitmap/blend.h"
#include "imagecore/resample/resample_filter.h"
#include "platform/rect.h"

namespace qm {

// How a bitmap's samples are shown. Drawing reads these settings; the pixels never change.
struct DisplaySettings {
    // The samples shown as black and as white; equal values mean the format's natural range.
    double RangeLow = 0;
    double RangeHigh = 0;
    // Added to red, green and blue; the fourth is only stored.
    std::array<int, 4> ChannelOffset{};
    bool EnableChannelOffset = false;
    int Contrast = 0;
};

// A rectangle as its top-left corner and its size, in pixels.
struct PixelArea {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    static PixelArea Of(const TRect& rect) { return {rect.Left, rect.Top, rect.Width(), rect.Height()}; }
    TRect Rect() const { return TRect::Sized(X, Y, Width, Height); }
    bool operator==(const PixelArea&) const = default;
};

struct RenderOptions {
    // In destination pixels; the right and bottom edges are included.
    std::optional<TRect> ClipRect{};
    // The source column of each destination column and the source row of each destination row, counted from
    // the destination area's first pixel inside the bitmap. Empty maps are computed from the two areas.
    std::span<const int> XMap{};
    std::span<const int> YMap{};
    bool EnableAlpha = true;
    // The destination area is of one colour, so that a repeated row may be copied in place of drawn.
    bool SolidBackground = false;
    // 0 is invisible and 255 opaque.
    int Transparency = 255;
    TResampleFilter Filter = rfNone;
    TIEBlendOperation Operation = ieboCopy;
};

}  // namespace qm

// Finds a palette for a picture and maps colours to it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/graphics/color.h"

namespace qm {

class TIEBitmap;

// One way of finding a colour's index in a palette.
class PaletteLookup {
public:
    virtual ~PaletteLookup() = default;
    virtual int IndexOf(TRGB color) const = 0;
};

// Takes the cheapest exact method first: a ramp for grey pictures, the palette of a palette picture, the picture's
// own colours when they fit. Only otherwise is a palette computed, by the engine that `IEQuantizerEngine` names.
class TIEQuantizer {
public:
    // Fills up to `colorCount` entries of `palette` and leaves the others as they are. Keeps neither argument.
    TIEQuantizer(const TIEBitmap& bitmap, std::span<TRGB> palette, int colorCount);

    // Meant for the picture's colours: where the palette is exact, another colour gives -1 or the palette's length.
    // Safe to call from several threads.
    int RGBToIndex(TRGB color) const { return lookup_->IndexOf(color); }

    bool IsGray() const { return isGray_; }

private:
    std::unique_ptr<PaletteLookup> lookup_;
    bool isGray_ = false;
};

// The distinct colours of an `ie24RGB` bitmap in the order they are met; empty when there are more than `limit`.
std::vector<TRGB> IECollectExactColors(const TIEBitmap& bitmap, int limit);

// The index of the first entry equal to `color`, or -1.
int IEFindExactColor(std::span<const TRGB> colors, TRGB color);

// Converts `count` pixels of one row between depths of 1, 4, 8, 24 and 32 bits and returns the length of the
// converted row in bytes. `palette` serves the conversions to 24 bits, `quantizer` those from 24 bits.
int IEConvertRowBitDepth(const std::uint8_t* source, std::uint8_t* dest, int sourceBits, int destBits, int count,
                         std::span<const TRGB> palette, const TIEQuantizer* quantizer);

}  // namespace qm

// Decides on the colour type of a PNG file and delivers a bitmap's rows in it.
#pragma once

#include <memory>
#include <vector>

#include "formats/common/format_routines.h"

namespace qm::png {

class RowSource {
public:
    virtual ~RowSource() = default;

    // Colour samples come blue first, and 16-bit samples low byte first. Valid until the next call.
    virtual const std::uint8_t* Row(int y) = 0;

    int ColorType = 0;  // one of libpng's PNG_COLOR_TYPE values
    int BitDepth = 8;
    std::vector<TRGB> Palette;
    Bytes Opacity;  // of the first entries of the palette; those that follow are opaque
    std::uint8_t BackgroundIndex = 0;
};

// Changes BitsPerSample where PNG cannot honour it. The bitmap must outlive the result.
std::unique_ptr<RowSource> ChooseRowSource(const TIEBitmap& bitmap, TIOParamsVals& params);

}  // namespace qm::png

// The grey rows for AVX2; this file alone is built for it, with the loops left to the compiler's vectoriser, as the
// arithmetic is in integers and any order gives the same bytes.
#include "imagecore/color/gray_rows.h"

#ifdef __x86_64__

namespace qm {

void GrayRowAvx2(const std::uint8_t* pixels, std::size_t count, int red, int green, int blue, std::uint8_t* gray) {
    for (std::size_t x = 0; x < count; ++x) {
        const std::uint8_t* pixel = pixels + 3 * x;
        gray[x] = static_cast<std::uint8_t>((pixel[2] * red + pixel[1] * green + pixel[0] * blue) / 100);
    }
}

void GrayRowInPlaceAvx2(std::uint8_t* pixels, std::size_t count, int red, int green, int blue) {
    for (std::size_t x = 0; x < count; ++x) {
        std::uint8_t* pixel = pixels + 3 * x;
        const auto level = static_cast<std::uint8_t>((pixel[2] * red + pixel[1] * green + pixel[0] * blue) / 100);
        pixel[0] = level;
        pixel[1] = level;
        pixel[2] = level;
    }
}

}  // namespace qm

#endif

// Opens the input as an embedded colour profile and converts a pixel of each layout through it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "imagecore/color/icc_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    ICCProfileSet profiles;
    TIEICC& embedded = profiles.GetInputICCProfile();
    embedded.LoadFromBuffer({data, size});
    for (const TIEColorRunFormat format : {iecmsRGB, iecmsCMYK, iecmsCIELab, iecmsGray8, iecmsRGB48, iecmsYCbCr}) {
        const std::array<std::uint8_t, 6> pixel{10, 200, 30, 140, 50, 60};
        TRGB color;
        embedded.TransformRow(profiles.GetOutputICCProfile(), {.Input = format}, pixel.data(), &color, 1);
    }
    return 0;
}

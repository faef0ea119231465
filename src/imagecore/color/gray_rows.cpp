#include "imagecore/color/gray_rows.h"

#include "imagecore/library/instruction_set.h"

namespace qm {

void GrayRow(const std::uint8_t* pixels, std::size_t count, const GrayWeights& weights, std::uint8_t* gray) {
#ifdef __x86_64__
    if (UsableInstructionSet() >= InstructionSet::Avx2) {
        return GrayRowAvx2(pixels, count, weights.Red, weights.Green, weights.Blue, gray);
    }
#endif
    const GrayWeights own = weights;  // kept in registers, where no stored byte may change it
    for (std::size_t x = 0; x < count; ++x, pixels += 3) {
        gray[x] = static_cast<std::uint8_t>(own(IEMakeRGB(pixels[2], pixels[1], pixels[0])));
    }
}

void GrayRowInPlace(std::uint8_t* pixels, std::size_t count, const GrayWeights& weights) {
#ifdef __x86_64__
    if (UsableInstructionSet() >= InstructionSet::Avx2) {
        return GrayRowInPlaceAvx2(pixels, count, weights.Red, weights.Green, weights.Blue);
    }
#endif
    const GrayWeights own = weights;
    for (std::size_t x = 0; x < count; ++x, pixels += 3) {
        const auto level = static_cast<std::uint8_t>(own(IEMakeRGB(pixels[2], pixels[1], pixels[0])));
        pixels[0] = pixels[1] = pixels[2] = level;
    }
}

}  // namespace qm

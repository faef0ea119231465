#include "imagecore/resample/box_rows.h"

#include "imagecore/library/instruction_set.h"

namespace qm {

void HalvePairs8(const std::uint8_t* row, std::size_t count, int channels, std::uint8_t* dest) {
    std::size_t i = 0;
#ifdef __x86_64__
    if (UsableInstructionSet() >= InstructionSet::Avx2) i = HalvePairs8Avx2(row, count, channels, dest);
#endif
    for (; i < count; ++i) {
        const std::size_t at = 2 * (i - i % channels) + i % channels;
        dest[i] = static_cast<std::uint8_t>((row[at] + row[at + channels]) >> 1);
    }
}

}  // namespace qm

// The lookup tables of a palette colour picture (PS3.3 C.7.6.3.1.5 and C.7.6.3.1.6).
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

namespace qm::dicom {

struct PaletteTable {
    std::vector<std::uint16_t> Entries;  // on the 16-bit scale
    int FirstValue = 0;                  // the stored value that the first entry stands for

    // A value before the first entry takes that, and one beyond the last takes the last.
    std::uint16_t operator()(int value) const {
        return Entries[std::clamp<std::int64_t>(std::int64_t{value} - FirstValue, 0, std::ssize(Entries) - 1)];
    }
};

// `descriptor` holds the number of entries (0 for 65536), the first value and the bits of an entry, 8 or 16. Entries of
// 8 bits come one to a word, or two to a word, the first in the low byte. Without a descriptor the data are 16-bit
// entries from the value 0 on. The table may be shorter than described, where the data end early.
PaletteTable DicomPaletteTable(std::span<const std::uint16_t> descriptor, std::span<const std::uint16_t> data,
                               bool isSigned);

}  // namespace qm::dicom

#include "specialformats/dicom/dicom_palette.h"

namespace qm::dicom {

PaletteTable DicomPaletteTable(std::span<const std::uint16_t> descriptor, std::span<const std::uint16_t> data,
                               bool isSigned) {
    constexpr std::size_t kMostEntries = 65536;
    constexpr int kByteScale = 257;
    if (descriptor.size() < 3) return {{data.begin(), data.end()}};

    const std::size_t count = descriptor[0] == 0 ? kMostEntries : descriptor[0];
    PaletteTable table{.FirstValue = isSigned ? static_cast<std::int16_t>(descriptor[1]) : descriptor[1]};
    if (descriptor[2] != 8) {
        table.Entries.assign(data.begin(), data.begin() + std::min(count, data.size()));
        return table;
    }
    const bool isPacked = data.size() < count;
    for (std::size_t i = 0; i < std::min(count, isPacked ? 2 * data.size() : data.size()); ++i) {
        const int entry = isPacked ? data[i / 2] >> (i % 2 * 8) : data[i];
        table.Entries.push_back(static_cast<std::uint16_t>((entry & 0xFF) * kByteScale));
    }
    return table;
}

}  // namespace qm::dicom

// The data elements that the DICOM reader found in a file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bytes.h"

namespace qm {

struct TIEDICOMTag {
    std::uint16_t Group = 0;
    std::uint16_t Element = 0;
    std::array<char, 2> VR{};  // the value representation; zeros when it is not known
    Bytes Data;
};

class TIEDICOMTags {
public:
    int GetCount() const { return static_cast<int>(tags_.size()); }
    const TIEDICOMTag& GetTag(int index) const { return tags_.at(index); }
    auto begin() const { return tags_.begin(); }
    auto end() const { return tags_.end(); }

    // Returns the index of the new tag. `vr` counts only when it has exactly two characters.
    int AddTag(std::uint16_t group, std::uint16_t element, std::string_view vr, Bytes data) {
        TIEDICOMTag& tag = tags_.emplace_back(TIEDICOMTag{group, element, {}, std::move(data)});
        if (vr.size() == tag.VR.size()) vr.copy(tag.VR.data(), tag.VR.size());
        return GetCount() - 1;
    }
    void Clear() { tags_.clear(); }
    void Assign(const TIEDICOMTags& source) { *this = source; }

private:
    std::vector<TIEDICOMTag> tags_;
};

}  // namespace qm

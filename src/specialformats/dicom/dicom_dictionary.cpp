#include "specialformats/dicom/dicom_dictionary.h"

#include <charconv>
#include <unordered_map>

namespace qm::dicom {
namespace {

// Eight hexadecimal digits, the two letters and a separator for each element.
constexpr std::string_view kRecords =
#include "specialformats/dicom/dicom_dictionary.inc"
    ;

std::unordered_map<Tag, std::string_view> ParseRecords() {
    constexpr std::size_t kDigits = 8;
    constexpr std::size_t kRecordLength = kDigits + 3;
    std::unordered_map<Tag, std::string_view> dictionary;
    for (std::string_view rest = kRecords; !rest.empty(); rest.remove_prefix(kRecordLength)) {
        Tag tag = 0;
        std::from_chars(rest.data(), rest.data() + kDigits, tag, 16);
        dictionary.emplace(tag, rest.substr(kDigits, 2));
    }
    return dictionary;
}

// Curves and overlays repeat in the even groups from 5000 and 6000 on (PS3.5 7.6).
Tag InFirstRepeatingGroup(Tag tag) {
    const Tag family = tag & 0xFF01'0000;
    return family == 0x5000'0000 || family == 0x6000'0000 ? tag & 0xFF00'FFFF : tag;
}

}  // namespace

std::string_view FindVR(Tag tag) {
    static const auto dictionary = ParseRecords();
    const auto entry = dictionary.find(InFirstRepeatingGroup(tag));
    return entry == dictionary.end() ? kUnknownVR : entry->second;
}

}  // namespace qm::dicom

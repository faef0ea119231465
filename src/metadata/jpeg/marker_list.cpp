#include "metadata/jpeg/marker_list.h"

#include <algorithm>
#include <cassert>
#include <string_view>
#include <utility>

namespace qm {
namespace {

using namespace std::string_view_literals;

std::pair<int, int> WritingOrder(const TIEMarkerList::Marker& marker) {
    if (marker.Type == kJpegApp1) return {marker.Type, IEIsExifBlock(marker.Data) ? 0 : 1};
    if (marker.Type == kJpegApp2) return {marker.Type, IsIccChunk(marker.Data) ? marker.Data[kIccSequenceOffset] : 256};
    return {marker.Type, 0};
}

}  // namespace

bool IEIsExifBlock(ByteView payload) {
    return StartsWith(payload, "Exif\0"sv);
}

bool IsIccChunk(ByteView payload) {
    return payload.size() >= kIccChunkHeaderSize && StartsWith(payload, "ICC_PROFILE\0"sv);
}

int TIEMarkerList::IndexOfMarker(std::uint8_t type, const PayloadTest& accepts) const {
    const auto found = std::ranges::find_if(
        markers_, [&](const Marker& marker) { return marker.Type == type && (!accepts || accepts(marker.Data)); });
    return found == markers_.end() ? -1 : static_cast<int>(found - markers_.begin());
}

void TIEMarkerList::AddMarker(std::uint8_t type, ByteView data) {
    markers_.push_back({type, ToBytes(data)});
}

void TIEMarkerList::ReplaceMarker(int index, std::uint8_t type, ByteView data) {
    markers_.at(index) = {type, ToBytes(data)};
}

void TIEMarkerList::DeleteMarker(int index) {
    assert(index >= 0 && index < GetCount());
    markers_.erase(markers_.begin() + index);
}

bool TIEMarkerList::DeleteFirstMarker(std::uint8_t type, const PayloadTest& accepts) {
    const int index = IndexOfMarker(type, accepts);
    if (index >= 0) DeleteMarker(index);
    return index >= 0;
}

void TIEMarkerList::SortMarkers() {
    // Stable, because data that is split over several segments of one type depends on their order.
    std::ranges::stable_sort(markers_, {}, WritingOrder);
}

}  // namespace qm

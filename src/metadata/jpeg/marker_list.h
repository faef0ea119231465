// The application and comment segments of a JPEG file.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/bytes.h"

namespace qm {

// Marker types: the byte that follows FF.
inline constexpr std::uint8_t kJpegApp0 = 0xE0;   // JFIF
inline constexpr std::uint8_t kJpegApp1 = 0xE1;   // EXIF and XMP
inline constexpr std::uint8_t kJpegApp2 = 0xE2;   // ICC profile chunks
inline constexpr std::uint8_t kJpegApp13 = 0xED;  // Photoshop resources, IPTC among them
inline constexpr std::uint8_t kJpegApp14 = 0xEE;  // the Adobe colour transform
inline constexpr std::uint8_t kJpegApp15 = 0xEF;
inline constexpr std::uint8_t kJpegComment = 0xFE;

inline constexpr std::size_t kJpegMaxPayloadSize = 0xFFFF - 2;  // a segment's length counts its own two bytes

// An ICC chunk begins with "ICC_PROFILE", a zero, its sequence number (from 1) and the number of chunks.
inline constexpr std::size_t kIccSequenceOffset = 12;
inline constexpr std::size_t kIccChunkHeaderSize = 14;

bool IEIsExifBlock(ByteView payload);
bool IsIccChunk(ByteView payload);

class TIEMarkerList {
public:
    struct Marker {
        std::uint8_t Type;
        Bytes Data;  // without the marker and the length
    };
    using PayloadTest = std::function<bool(ByteView)>;

    int GetCount() const { return static_cast<int>(markers_.size()); }
    std::uint8_t GetMarkerType(int index) const { return markers_.at(index).Type; }
    ByteView GetMarkerData(int index) const { return markers_.at(index).Data; }
    int GetMarkerLength(int index) const { return static_cast<int>(GetMarkerData(index).size()); }
    auto begin() const { return markers_.begin(); }
    auto end() const { return markers_.end(); }

    // The first marker of that type which `accepts`, if given, accepts; -1 when there is none.
    int IndexOfMarker(std::uint8_t type, const PayloadTest& accepts = {}) const;

    void AddMarker(std::uint8_t type, ByteView data);
    void ReplaceMarker(int index, std::uint8_t type, ByteView data);
    void DeleteMarker(int index);
    // Deletes what IndexOfMarker finds; false when it finds nothing.
    bool DeleteFirstMarker(std::uint8_t type, const PayloadTest& accepts = {});
    void Clear() { markers_.clear(); }
    void Assign(const TIEMarkerList& source) { *this = source; }

    // Writing order: by type, EXIF first among the APP1 markers, ICC chunks by sequence number.
    void SortMarkers();

private:
    std::vector<Marker> markers_;
};

}  // namespace qm

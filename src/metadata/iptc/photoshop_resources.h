// The image resources ("8BIM" blocks) of the APP13 segment of a JPEG file, of a TIFF tag and of a PSD file.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/bytes.h"
#include "platform/io/byte_writer.h"

namespace qm {

inline constexpr std::uint16_t kResolutionResource = 0x03ED;
inline constexpr std::uint16_t kIptcResource = 0x0404;

struct PhotoshopResourceData {
    std::size_t Offset;  // inside the segment
    std::size_t Size;    // as announced, but not beyond the end of the segment
};

std::optional<PhotoshopResourceData> FindPhotoshopResource(ByteView segment, std::uint16_t id);

// The whole blocks, padding included, of the resources that the parameter set keeps in no field of its own: a
// copyright flag or a web address, say, but not the resolution, IPTC, thumbnails, colour profile, transparent index,
// XMP or what describes the layers, which each writer builds afresh. Takes an APP13 segment or bare blocks.
Bytes OtherPhotoshopResources(ByteView resources);

// Bare blocks as an APP13 segment holds them.
Bytes PhotoshopSegment(ByteView blocks);

// One resource with an empty name, padded to an even size, for a big-endian writer.
void WritePhotoshopResource(ByteWriter& out, std::uint16_t id, ByteView data);

// The data of a resolution resource.
Bytes PhotoshopResolution(int dpiX, int dpiY);

// Overwrites the resolution resource, if the segment has one.
void SetPhotoshopResolution(ByteSpan segment, int dpiX, int dpiY);

// The segment with `data` in the place of its first resource `id`, or behind the others, and without any other
// resource `id`; the others stay as they are. Empty `data` removes the resource. A segment that holds no resources
// gives way to one of this resource alone. Empty when no resource is left.
Bytes ReplacePhotoshopResource(ByteView segment, std::uint16_t id, ByteView data);

}  // namespace qm

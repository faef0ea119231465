#include "metadata/iptc/photoshop_resources.h"

#include <algorithm>

#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace qm {

std::optional<PhotoshopResourceData> FindPhotoshopResource(ByteView segment, std::uint16_t id) {
    ByteWriter key(ByteOrder::Big);
    key.Text("8BIM");
    key.U16(id);
    const auto match = std::ranges::search(segment, key.Data());
    if (match.empty()) return std::nullopt;
    try {
        ByteReader in(segment, ByteOrder::Big);
        in.Seek(match.end() - segment.begin());
        in.Skip(in.U8() | 1);  // the name, which with its length byte is padded to an even size
        const std::int64_t size = in.U32();
        return PhotoshopResourceData{static_cast<std::size_t>(in.Position()),
                                     static_cast<std::size_t>(std::min(size, in.Remaining()))};
    } catch (const TruncatedInput&) {
        return std::nullopt;
    }
}

Bytes PhotoshopResolution(int dpiX, int dpiY) {
    ByteWriter data(ByteOrder::Big);
    for (const int dpi : {dpiX, dpiY}) {
        data.U32(static_cast<std::uint32_t>(dpi) << 16);  // 16.16 fixed point
        data.U16(1);                                      // shown per inch
        data.U16(1);                                      // the size is shown in inches
    }
    return data.Take();
}

void SetPhotoshopResolution(ByteSpan segment, int dpiX, int dpiY) {
    const Bytes data = PhotoshopResolution(dpiX, dpiY);
    const auto resource = FindPhotoshopResource(segment, kResolutionResource);
    if (resource && resource->Size >= data.size()) std::ranges::copy(data, &segment[resource->Offset]);
}

}  // namespace qm

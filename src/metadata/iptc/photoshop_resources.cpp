#include "metadata/iptc/photoshop_resources.h"

#include <algorithm>
#include <string_view>

#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace qm {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kSegmentSignature = "Photoshop 3.0\0"sv;
constexpr std::string_view kBlockSignature = "8BIM";

// The resolution, IPTC, two thumbnails, the colour profile, the transparent index and XMP; and the state, groups and
// selection of the layers, which would contradict the layers that a writer writes.
constexpr std::uint16_t kResourcesMadeAfresh[] = {
    kResolutionResource, kIptcResource, 1033, 1036, 1039, 1047, 1060, 1024, 1026, 1069, 1072};

}  // namespace

Bytes OtherPhotoshopResources(ByteView resources) {
    if (StartsWith(resources, kSegmentSignature)) resources = resources.subspan(kSegmentSignature.size());
    ByteWriter out(ByteOrder::Big);
    ByteReader in(resources, ByteOrder::Big);
    try {
        while (in.Remaining() > 0) {
            const std::int64_t begin = in.Position();
            if (!in.Accept(kBlockSignature)) break;
            const std::uint16_t id = in.U16();
            in.Skip(in.U8() | 1);  // the name, which with its length byte is padded to an even size
            const std::uint32_t size = in.U32();
            in.Skip(size);
            in.Skip(std::min<std::int64_t>(size % 2, in.Remaining()));
            if (std::ranges::find(kResourcesMadeAfresh, id) == std::end(kResourcesMadeAfresh)) {
                out.Write(resources.subspan(begin, in.Position() - begin));
                out.Align(2);
            }
        }
    } catch (const TruncatedInput&) {
        // A block cut short is dropped with what follows it.
    }
    return out.Take();
}

Bytes PhotoshopSegment(ByteView blocks) {
    if (blocks.empty()) return {};
    ByteWriter out(ByteOrder::Big);
    out.Text(kSegmentSignature);
    out.Write(blocks);
    return out.Take();
}

std::optional<PhotoshopResourceData> FindPhotoshopResource(ByteView segment, std::uint16_t id) {
    ByteWriter key(ByteOrder::Big);
    key.Text(kBlockSignature);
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

void WritePhotoshopResource(ByteWriter& out, std::uint16_t id, ByteView data) {
    out.Text(kBlockSignature);
    out.U16(id);
    out.U16(0);  // an empty name, padded
    out.U32(data.size());
    out.Write(data);
    out.Align(2);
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

Bytes ReplacePhotoshopResource(ByteView segment, std::uint16_t id, ByteView data) {
    ByteWriter out(ByteOrder::Big);
    out.Text(kSegmentSignature);
    bool isPlaced = data.empty();
    int count = 0;
    const auto writeOwn = [&] {
        WritePhotoshopResource(out, id, data);
        isPlaced = true;
        ++count;
    };

    ByteView rest;  // behind the last whole resource, kept as it is
    if (StartsWith(segment, kSegmentSignature)) {
        ByteReader in(segment, ByteOrder::Big);
        std::int64_t end = std::ssize(kSegmentSignature);
        in.Seek(end);
        try {
            while (in.Accept(kBlockSignature)) {
                const bool isReplaced = in.U16() == id;
                in.Skip(in.U8() | 1);  // the name, which with its length byte is padded to an even size
                const std::uint32_t size = in.U32();
                in.Skip(size);
                in.Skip(std::min<std::int64_t>(size % 2, in.Remaining()));
                if (!isReplaced) {
                    out.Write(segment.subspan(end, in.Position() - end));
                    ++count;
                } else if (!isPlaced) {
                    writeOwn();
                }
                end = in.Position();
            }
        } catch (const TruncatedInput&) {
            // What cannot be read as a resource stays behind them.
        }
        rest = segment.subspan(end);
    }
    if (!isPlaced) writeOwn();
    out.Write(rest);
    return count > 0 ? out.Take() : Bytes();
}

}  // namespace qm

#include "imagecore/dib/dib_header.h"

#include <cstdlib>
#include <limits>

#include "platform/errors.h"
#include "platform/io/byte_reader.h"

namespace qm::dib {

Header ReadHeader(ByteView dib) {
    ByteReader in(dib);
    const std::uint32_t headerSize = in.U32();
    const int width = in.I32();
    const int height = in.I32();
    if (headerSize < kInfoHeaderSize || width < 1 || height == 0 || height == std::numeric_limits<int>::min()) {
        throw CorruptInput("Invalid bitmap header");
    }
    Header header{.Size = {width, std::abs(height)}, .BottomUp = height > 0};
    in.Skip(2);  // planes
    header.BitCount = in.U16();
    header.Compression = in.U32();
    in.Skip(12);  // image size and resolution
    std::uint32_t colorCount = in.U32();
    in.Skip(4);  // important colours

    // The masks follow the short header; the longer ones hold them in the same place.
    if (header.Compression == kBitFields) {
        for (std::uint32_t& mask : header.Masks) mask = in.U32();
    }
    in.Seek(std::max<std::int64_t>(in.Position(), headerSize));

    if (colorCount == 0 && header.BitCount <= 8 && header.Compression <= kBitFields) colorCount = 1 << header.BitCount;
    for (; colorCount > 0; --colorCount) {
        const ByteView entry = in.View(4);
        header.Colors.push_back({entry[0], entry[1], entry[2]});
    }
    header.PixelOffset = in.Position();
    return header;
}

}  // namespace qm::dib

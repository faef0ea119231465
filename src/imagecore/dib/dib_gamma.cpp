#include <span>

#include "imagecore/color/gamma.h"
#include "imagecore/dib/dib_header.h"
#include "imagecore/dib/packed_dib.h"
#include "platform/errors.h"

namespace qm {

void IEApplyGammaToDIB(std::span<std::uint8_t> dib, double gamma) {
    dib::Header header;
    try {
        header = dib::ReadHeader(dib);
    } catch (const EReadError&) {
        return;
    }
    if (header.BitCount != 24 || header.Compression != dib::kUncompressed) return;

    const auto table = GammaTable(gamma);

    ByteSpan rows = dib.subspan(header.PixelOffset);
    for (int y = 0; y < header.Size.height() && std::ssize(rows) >= header.RowLength(); ++y) {
        for (std::uint8_t& sample : rows.first(std::size_t{3} * header.Size.width())) sample = table[sample];
        rows = rows.subspan(header.RowLength());
    }
}

}  // namespace qm

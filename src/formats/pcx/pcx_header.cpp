#include "formats/pcx/pcx_header.h"

#include "imagecore/bitmap/pixel_runs.h"

namespace qm::pcx {
namespace {

constexpr std::uint8_t kManufacturer = 10;

}  // namespace

Header ReadHeader(ByteReader& in) {
    ByteReader fields(in.View(kHeaderSize));
    Header header;
    const int manufacturer = fields.U8();
    header.Version = fields.U8();
    const int encoding = fields.U8();
    header.IsCompressed = encoding == 1;
    header.BitsPerPlane = fields.U8();
    if (manufacturer != kManufacturer || encoding > 1 || header.BitsPerPlane > 8) throw ForeignInput("Not a PCX image");

    const int left = fields.U16();
    const int top = fields.U16();
    header.Size.setWidth(fields.U16() - left + 1);
    header.Size.setHeight(fields.U16() - top + 1);
    if (header.Size.isEmpty()) throw CorruptInput("Impossible picture size");
    header.DpiX = fields.U16();
    header.DpiY = fields.U16();
    header.Palette = ReadPalette(fields, kHeaderColors);
    fields.Skip(1);
    header.Planes = fields.U8();
    header.BytesPerLine = fields.U16();
    return header;
}

void WriteHeader(ByteWriter& out, const Header& header) {
    const std::size_t end = out.Size() + kHeaderSize;
    out.U8(kManufacturer);
    out.U8(header.Version);
    out.Bool(header.IsCompressed);
    out.U8(header.BitsPerPlane);
    out.Zeros(4);  // the window's top left corner
    out.U16(header.Size.width() - 1);
    out.U16(header.Size.height() - 1);
    out.U16(header.DpiX);
    out.U16(header.DpiY);
    WritePalette(out, header.HasTrailingPalette() ? std::vector<TRGB>() : header.Palette, kHeaderColors);
    out.Zeros(1);
    out.U8(header.Planes);
    out.U16(header.BytesPerLine);
    out.U16(header.Planes == 1);  // there is a palette
    out.Zeros(end - out.Size());
}

std::vector<TRGB> ReadPalette(ByteReader& in, int count) {
    std::vector<TRGB> palette(count);
    IECopyRGBSwapped(palette.data(), in.View(3 * count).data(), count);
    return palette;
}

void WritePalette(ByteWriter& out, std::vector<TRGB> palette, int count) {
    palette.resize(count);
    for (const TRGB color : palette) out.Write(std::array{color.R, color.G, color.B});
}

}  // namespace qm::pcx

#include "formats/bmp/bmp_header.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "imagecore/bitmap/pixel_format.h"
#include "platform/io/byte_writer.h"

namespace qm::bmp {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kColorMasksEnd = 52;  // longer Windows headers hold the masks themselves
constexpr std::uint32_t kAlphaMaskEnd = 56;
constexpr std::uint32_t kOS2HeaderSize = 64;
constexpr std::uint32_t kV4HeaderSize = 108;               // the shortest Windows header that names an alpha mask
constexpr std::uint32_t kStandardColorSpace = 0x73524742;  // "sRGB"

TIEBmpVersion VersionOf(std::uint32_t headerSize) {
    switch (headerSize) {
        case kCoreHeaderSize: return TIEBmpVersion::OS2v1;
        case kInfoHeaderSize: return TIEBmpVersion::Windows3;
        case kOS2HeaderSize: return TIEBmpVersion::OS2v2;
        default: return TIEBmpVersion::Other;
    }
}

std::uint32_t HeaderSizeOf(const Header& header) {
    if (header.Masks.IsAlphaNamed) return kV4HeaderSize;
    if (header.Version == TIEBmpVersion::OS2v1) return kCoreHeaderSize;
    return header.Version == TIEBmpVersion::OS2v2 ? kOS2HeaderSize : kInfoHeaderSize;
}

int PaletteEntrySize(TIEBmpVersion version) {
    return version == TIEBmpVersion::OS2v1 ? 3 : 4;
}

void ReadCoreFields(ByteReader& fields, Header& header) {
    header.Size.setWidth(fields.U16());
    header.Size.setHeight(fields.U16());
    fields.Skip(2);  // planes
    header.BitCount = fields.U16();
}

// Returns the number of colours used.
std::uint32_t ReadInfoFields(ByteReader& fields, Header& header) {
    const std::int32_t width = fields.I32();
    const std::int32_t height = fields.I32();
    if (width < 0 || height == std::numeric_limits<std::int32_t>::min()) throw CorruptInput("Impossible picture size");
    header.Size = {width, std::abs(height)};
    header.IsTopDown = height < 0;
    fields.Skip(2);  // planes
    header.BitCount = fields.U16();
    header.Coding = fields.Get<Compression>();
    header.ImageSize = fields.U32();
    header.PixelsPerMeterX = fields.I32();
    header.PixelsPerMeterY = fields.I32();
    const std::uint32_t colorsUsed = fields.U32();
    fields.Skip(4);  // colours that are important
    return colorsUsed;
}

ChannelMasks ReadMasks(ByteReader& in, bool withAlphaMask) {
    ChannelMasks masks{.Red = in.U32(), .Green = in.U32(), .Blue = in.U32()};
    const std::uint32_t unused = ~(masks.Red | masks.Green | masks.Blue);
    if (withAlphaMask) {
        masks.Alpha = in.U32();
        masks.IsAlphaNamed = masks.Alpha != 0;
    } else if (std::popcount(unused) == 8) {
        masks.Alpha = unused;
    }
    return masks;
}

ChannelMasks DefaultMasks(int bitCount) {
    return bitCount == 16 ? ChannelMasks{0x7C00, 0x03E0, 0x001F, 0} : ChannelMasks{0xFF0000, 0xFF00, 0xFF, 0xFF000000};
}

void ReadPalette(ByteReader& in, std::uint32_t colorsUsed, Header& header) {
    if (colorsUsed == 0 || colorsUsed > kPaletteEntries) colorsUsed = header.BitCount <= 8 ? 1 << header.BitCount : 0;
    const int entrySize = PaletteEntrySize(header.Version);
    while (header.Palette.size() < colorsUsed && in.Remaining() >= entrySize) {
        const ByteView entry = in.View(entrySize);
        header.Palette.push_back({entry[0], entry[1], entry[2]});
    }
}

void WriteCoreFields(ByteWriter& out, const Header& header) {
    out.U16(header.Size.width());
    out.U16(header.Size.height());
    out.U16(1);  // planes
    out.U16(header.BitCount);
}

void WriteInfoFields(ByteWriter& out, const Header& header) {
    out.I32(header.Size.width());
    out.I32(header.Size.height());
    out.U16(1);  // planes
    out.U16(header.BitCount);
    out.Put<Compression>(header.Coding);
    out.U32(header.ImageSize);
    out.I32(header.PixelsPerMeterX);
    out.I32(header.PixelsPerMeterY);
    out.U32(header.Palette.size());
    out.U32(1U << header.BitCount % 32);  // colours that are important
    if (header.Masks.IsAlphaNamed) {
        const ChannelMasks& masks = header.Masks;
        for (const std::uint32_t mask : {masks.Red, masks.Green, masks.Blue, masks.Alpha}) out.U32(mask);
        out.U32(kStandardColorSpace);  // which leaves the end points and gammas unused
    }
}

}  // namespace

Header ReadHeader(ByteReader& in, bool withFileHeader) {
    Header header;
    std::uint32_t rowsOffset = 0;
    if (withFileHeader) {
        if (!in.Accept("BM")) throw ForeignInput("Not a bitmap file");
        header.FileSize = in.U32();
        in.Skip(4);
        rowsOffset = in.U32();
    }

    // OS/2 headers may end after any field; what is missing counts as 0.
    const std::uint32_t headerSize = in.U32();
    if (headerSize < kCoreHeaderSize) throw CorruptInput("Impossible header size");
    std::array<std::uint8_t, kOS2HeaderSize> raw{};
    const std::uint32_t known = std::min(headerSize, kOS2HeaderSize);
    in.Read(std::span(raw).first(known - sizeof(headerSize)));
    in.Skip(headerSize - known);

    ByteReader fields(raw);
    header.Version = VersionOf(headerSize);
    std::uint32_t colorsUsed = 0;
    if (header.Version == TIEBmpVersion::OS2v1) {
        ReadCoreFields(fields, header);
    } else {
        colorsUsed = ReadInfoFields(fields, header);
    }

    if (header.Coding != Compression::BitFields) {
        header.Masks = DefaultMasks(header.BitCount);
    } else if (header.Version == TIEBmpVersion::Other && headerSize >= kColorMasksEnd) {
        header.Masks = ReadMasks(fields, headerSize >= kAlphaMaskEnd);
    } else {
        header.Masks = ReadMasks(in, false);
    }
    ReadPalette(in, colorsUsed, header);
    if (rowsOffset > 0) in.Seek(std::min<std::int64_t>(rowsOffset, in.Size()));
    return header;
}

Bytes WriteHeader(const Header& header) {
    const std::uint32_t headerSize = HeaderSizeOf(header);
    const int entrySize = PaletteEntrySize(header.Version);
    const std::uint32_t rowsOffset = kFileHeaderSize + headerSize + header.Palette.size() * entrySize;

    ByteWriter out;
    out.Text("BM");
    out.U32(rowsOffset + header.ImageSize);
    out.Zeros(4);
    out.U32(rowsOffset);
    out.U32(headerSize);
    headerSize == kCoreHeaderSize ? WriteCoreFields(out, header) : WriteInfoFields(out, header);
    out.Zeros(kFileHeaderSize + headerSize - out.Size());
    for (const TRGB color : header.Palette) out.Field(std::array{color.B, color.G, color.R}, entrySize);
    return out.Take();
}

}  // namespace qm::bmp

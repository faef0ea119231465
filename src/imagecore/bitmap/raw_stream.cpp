// "TIEBITMAPRAW", the lossless serial form of a bitmap: header, palette, display settings, the rows
// from the top as they are stored, and the alpha channel. All numbers are little-endian.
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/encoding/bits.h"
#include "imagecore/streams/simple_streams.h"
#include "platform/arithmetic.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"
#include "platform/io/memory_stream.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr std::string_view kMagic = "TIEBITMAPRAW";
constexpr int kVersion = 0;
constexpr int kFieldsSize = 55;      // from the width to the row alignment
constexpr int kFixedSize = 76;       // all but the palette, the rows and what follows the has-alpha byte
constexpr int kAlphaAlignment = 32;  // the form does not store it

struct RawHeader : DisplaySettings {
    std::vector<TRGB> palette;
    int width = 0;
    int height = 0;
    TIEPixelFormat format = ieNone;
    bool full = false;
    int paletteColors = 0;
    int rowAlignment = 0;
};

std::int64_t AlphaRowLen(const TIEBitmap& alpha) {
    return IERowLength(alpha.GetWidth(), 8, kAlphaAlignment);
}

Bytes HeaderOf(const TIEBitmap& bitmap) {
    ByteWriter out;
    out.Text(kMagic);
    out.I32(kVersion);
    out.I32(bitmap.GetPaletteLength());
    out.Write({reinterpret_cast<const std::uint8_t*>(bitmap.GetPalette().data()), bitmap.GetPalette().size_bytes()});
    out.I32(bitmap.GetWidth());
    out.I32(bitmap.GetHeight());
    out.U8(bitmap.GetPixelFormat());
    out.Bool(bitmap.Full);
    out.I32(bitmap.PaletteColors);
    out.F64(bitmap.RangeLow);
    out.F64(bitmap.RangeHigh);
    for (const int offset : bitmap.ChannelOffset) out.I32(offset);
    out.Bool(bitmap.EnableChannelOffset);
    out.I32(bitmap.Contrast);
    out.I32(bitmap.GetRowAlignment());
    return out.Take();
}

void WriteForm(const TIEBitmap& bitmap, const std::function<void(ByteView)>& write) {
    const auto writeRows = [&](const TIEBitmap& plane, std::size_t storedRowLen) {
        if (plane.IsEmpty()) return;
        const std::size_t rowLen = std::min<std::size_t>(plane.GetRowLen(), storedRowLen);
        const Bytes padding(storedRowLen - rowLen);
        for (int y = 0; y < plane.GetHeight(); ++y) {
            write({plane.GetScanLine(y), rowLen});
            write(padding);
        }
    };
    const auto writeFlag = [&](bool flag) { write(std::array<std::uint8_t, 1>{flag}); };

    const TIEBitmap* alpha = bitmap.GetMatchingAlphaChannel();
    write(HeaderOf(bitmap));
    writeRows(bitmap, bitmap.GetRowLen());
    writeFlag(alpha != nullptr);
    if (!alpha) return;
    writeRows(*alpha, AlphaRowLen(*alpha));
    writeFlag(alpha->Full);
}

// The stream is often a decompressing one without a size, so exactly the form's bytes are asked of it.
std::optional<RawHeader> ReadHeader(TStream& stream) {
    if (AsChars(stream.ReadBytes(kMagic.size())) != kMagic || stream.ReadValue<std::int32_t>() < 0) return {};
    const int paletteLength = stream.ReadValue<std::int32_t>();
    if (paletteLength < 0 || paletteLength > kPaletteEntries) return {};

    const Bytes bytes = stream.ReadBytes(paletteLength * sizeof(TRGB) + kFieldsSize);
    ByteReader in(bytes);
    RawHeader header;
    header.palette.resize(paletteLength);
    for (TRGB& color : header.palette) color = {in.U8(), in.U8(), in.U8()};
    header.width = in.I32();
    header.height = in.I32();
    header.format = in.Get<TIEPixelFormat>();
    header.full = in.Bool();
    header.paletteColors = in.I32();
    header.RangeLow = in.F64();
    header.RangeHigh = in.F64();
    for (int& offset : header.ChannelOffset) offset = in.I32();
    header.EnableChannelOffset = in.Bool();
    header.Contrast = in.I32();
    header.rowAlignment = in.I32();

    constexpr int kWidestAlignment = 4096;
    const bool possible = header.width >= 0 && header.height >= 0 && header.format <= ie32RGB &&
                          header.rowAlignment >= 8 && header.rowAlignment <= kWidestAlignment &&
                          header.rowAlignment % 8 == 0;
    if (!possible) return {};
    return header;
}

// The header may lie, so the storage is allocated only after a sixteenth of the rows has really arrived.
bool ReadRows(TStream& stream, const RawHeader& header, TIEPixelFormat format, int alignment, TIEBitmap& plane) {
    const std::size_t storedRowLen = IERowLength(header.width, BitCountOf(format), alignment);
    const int firstRows = CeilDiv(header.height, 16);
    const Bytes first = stream.ReadBytes(CheckedSize(storedRowLen, firstRows));
    if (!plane.Allocate(header.width, header.height, format)) return first.empty();

    const ScopedValue access(plane.Access, {iedWrite});
    const std::size_t rowLen = std::min<std::size_t>(storedRowLen, plane.GetRowLen());
    Bytes surplus(storedRowLen - rowLen);
    for (int y = 0; y < firstRows; ++y) std::memcpy(plane.GetScanLine(y), &first[y * storedRowLen], rowLen);
    for (int y = firstRows; y < header.height; ++y) {
        stream.ReadBuffer({plane.GetScanLine(y), rowLen});
        if (!surplus.empty()) stream.ReadBuffer(surplus);
    }
    return true;
}

}  // namespace

std::int64_t TIEBitmap::RawSize() const {
    const TIEBitmap* alpha = GetMatchingAlphaChannel();
    const std::int64_t height = GetHeight();
    return kFixedSize + 3 * GetPaletteLength() + GetRowLen() * height + (alpha ? AlphaRowLen(*alpha) * height + 1 : 0);
}

void TIEBitmap::SaveRawToStream(TStream& stream) const {
    if (auto* memory = dynamic_cast<TMemoryStream*>(&stream)) {
        memory->SetSize(std::max(memory->GetSize(), memory->GetPosition() + RawSize()));
    }
    WriteForm(*this, [&](ByteView bytes) { stream.WriteBuffer(bytes); });
}

void TIEBitmap::SaveRawToStream(std::span<std::uint8_t> buffer) const {
    if (std::ssize(buffer) < RawSize()) throw EWriteError("The buffer is smaller than the picture");
    std::uint8_t* end = buffer.data();
    WriteForm(*this, [&](ByteView bytes) { end = std::ranges::copy(bytes, end).out; });
}

bool TIEBitmap::LoadRawFromStream(TStream& stream) {
    const auto header = ReadHeader(stream);
    if (!header) return false;

    TIEBitmap picture = SiblingFor(header->format);
    picture.SetRowAlignment(header->rowAlignment);
    if (!ReadRows(stream, *header, header->format, header->rowAlignment, picture)) return false;
    if (header->format == ie8p) {
        picture.SetPaletteColors(header->palette);  // indexes beyond a short palette stay black
    } else {
        picture.palette_ = header->palette;
    }

    std::unique_ptr<TIEBitmap> alpha;
    if (stream.ReadValue<bool>()) {
        alpha = std::make_unique<TIEBitmap>(CreateAlpha(0, 0, picture.location_));
        alpha->MemoryThreshold = MemoryThreshold;
        if (!ReadRows(stream, *header, ie8g, kAlphaAlignment, *alpha)) return false;
        alpha->Full = stream.ReadValue<bool>();
    }

    TakeImage(std::move(picture));
    if (!isAlpha_) alpha_ = std::move(alpha);
    static_cast<DisplaySettings&>(*this) = *header;
    Full = header->full;
    PaletteColors = header->paletteColors;
    return true;
}

bool TIEBitmap::LoadRawFromStream(ByteView buffer) {
    TIEMemStream stream(buffer);
    return LoadRawFromStream(stream);
}

}  // namespace qm

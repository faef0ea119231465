#include "imageio/video/avi_dib_frames.h"

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/dib/dib_header.h"
#include "imagecore/dib/packed_dib.h"
#include "platform/io/byte_reader.h"

namespace qm {
namespace {

constexpr std::size_t kPaletteEntrySize = 4;

// AVIPALCHANGE has red first, and a DIB's colour table blue.
void ChangePalette(ByteReader& in, Bytes& format) {
    const std::size_t first = in.U8();
    const std::size_t stated = in.U8();
    const std::size_t count = stated == 0 ? 256 : stated;
    in.Skip(2);  // flags
    format.resize(std::max(format.size(), dib::kInfoHeaderSize + (first + count) * kPaletteEntrySize));
    for (std::size_t index = first; index < first + count; ++index) {
        std::ranges::reverse_copy(in.View(kPaletteEntrySize).first(3),
                                  &format[dib::kInfoHeaderSize + index * kPaletteEntrySize]);
    }
}

}  // namespace

std::unique_ptr<AviDibFrames> AviDibFrames::Open(const QString& fileName) try {
    const auto stream = ReadAviStreamInfo(fileName);
    if (!stream || stream->BitCount > 16) return nullptr;
    const std::uint32_t compression = dib::ReadHeader(stream->Format).Compression;
    if (compression != dib::kUncompressed && compression != dib::kBitFields) return nullptr;
    auto frames = std::make_unique<AviDibFrames>(fileName, *stream);
    return frames->chunks_.Frames.empty() ? nullptr : std::move(frames);
} catch (const EStreamError&) {
    return nullptr;
}

AviDibFrames::AviDibFrames(const QString& fileName, AviStreamInfo stream)
    : Stream(std::move(stream)), FrameSize(dib::ReadHeader(Stream.Format).Size), file_(fileName) {
    ByteReader in(file_);
    chunks_ = FindAviChunks(in, Stream.Number);
}

Bytes AviDibFrames::FormatAt(ByteReader& in, std::int64_t position) const {
    Bytes format = Stream.Format;
    for (const AviChunk& chunk : chunks_.PaletteChanges) {
        if (chunk.Position > position || Stream.BitCount > 8) break;
        in.Seek(chunk.Position);
        ByteReader change(in.View(chunk.Size));
        ChangePalette(change, format);
    }
    return format;
}

bool AviDibFrames::Read(int index, TIEBitmap& bitmap) try {
    if (index < 0 || index >= std::ssize(chunks_.Frames) || chunks_.Frames[index].Size == 0) return false;
    const AviChunk& frame = chunks_.Frames[index];
    file_.SetPosition(0);
    ByteReader in(file_);
    const Bytes format = FormatAt(in, frame.Position);
    in.Seek(frame.Position);
    return CopyDibToBitmap(format, bitmap, in.View(frame.Size)) != 0;
} catch (const EReadError&) {
    return false;
}

}  // namespace qm

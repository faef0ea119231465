#include "imageio/video/avi_frames.h"

#include "formats/jpeg/jpeg_format.h"
#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/dib/dib_header.h"
#include "imagecore/dib/packed_dib.h"
#include "metadata/io_params.h"
#include "metadata/progress_state.h"
#include "platform/arithmetic.h"
#include "platform/io/byte_reader.h"
#include "platform/io/memory_stream.h"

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

// Grey frames hold a byte of full-range luma a pixel, with the top row first and no padding, whatever the sign of the
// height.
bool ReadGreyFrame(ByteView frame, QSize size, TIEBitmap& bitmap) {
    const auto width = static_cast<std::size_t>(size.width());
    if (frame.size() < CheckedSize(width, size.height())) return false;
    TIEBitmap picture = NewBitmap(size, ie24RGB);
    for (int y = 0; y < size.height(); ++y) {
        const ByteView levels = frame.subspan(y * width, width);
        std::ranges::transform(levels, picture.Row<TRGB>(y), [](std::uint8_t level) {
            return TRGB{level, level, level};
        });
    }
    ReplacePicture(bitmap, std::move(picture));
    return true;
}

// A frame that is damaged, or is two interlaced fields of half the height each, is not shown.
bool ReadJpegFrame(ByteView frame, QSize size, TIEBitmap& bitmap) {
    TMemoryStream stream(ToBytes(frame));
    TIEBitmap picture;
    TIOParamsVals params;
    TIEProgressState progress;
    JpegReadImage(stream, picture, params, {.ReadICC = false}, progress);
    if (progress.Aborted() || params.JPEGWarningCount > 0 || picture.GetSize() != size) return false;
    ReplacePicture(bitmap, std::move(picture));
    return true;
}

}  // namespace

std::unique_ptr<AviFrames> AviFrames::Open(const QString& fileName) try {
    const auto stream = ReadAviStreamInfo(fileName);
    if (!stream || stream->Coding == AviFrameCoding::Other || stream->Coding == AviFrameCoding::Planes420)
        return nullptr;
    if (stream->Coding == AviFrameCoding::Dib && stream->BitCount > 16) return nullptr;
    auto frames = std::make_unique<AviFrames>(fileName, *stream);
    return frames->chunks_.Frames.empty() ? nullptr : std::move(frames);
} catch (const EStreamError&) {
    return nullptr;
}

AviFrames::AviFrames(const QString& fileName, AviStreamInfo stream)
    : Stream(std::move(stream)), FrameSize(dib::ReadHeader(Stream.Format).Size), file_(fileName) {
    ByteReader in(file_);
    chunks_ = FindAviChunks(in, Stream.Number);
}

Bytes AviFrames::FormatAt(ByteReader& in, std::int64_t position) const {
    Bytes format = Stream.Format;
    for (const AviChunk& chunk : chunks_.PaletteChanges) {
        if (chunk.Position > position || Stream.BitCount > 8) break;
        in.Seek(chunk.Position);
        ByteReader change(in.View(chunk.Size));
        ChangePalette(change, format);
    }
    return format;
}

bool AviFrames::Read(int index, TIEBitmap& bitmap) try {
    if (index < 0 || index >= std::ssize(chunks_.Frames) || chunks_.Frames[index].Size == 0) return false;
    const AviChunk& frame = chunks_.Frames[index];
    file_.SetPosition(0);
    ByteReader in(file_);
    const Bytes format = Stream.Coding == AviFrameCoding::Dib ? FormatAt(in, frame.Position) : Bytes();
    in.Seek(frame.Position);
    const ByteView data = in.View(frame.Size);
    switch (Stream.Coding) {
        case AviFrameCoding::Dib: return CopyDibToBitmap(format, bitmap, data) != 0;
        case AviFrameCoding::Grey: return ReadGreyFrame(data, FrameSize, bitmap);
        case AviFrameCoding::Jpeg: return ReadJpegFrame(data, FrameSize, bitmap);
        case AviFrameCoding::Planes420:
        case AviFrameCoding::Other: return false;
    }
    return false;
} catch (const EReadError&) {
    return false;
}

}  // namespace qm

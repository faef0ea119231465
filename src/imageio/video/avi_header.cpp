#include "imageio/video/avi_header.h"

#include "imagecore/dib/dib_header.h"
#include "imagecore/dib/video_frame.h"
#include "platform/arithmetic.h"
#include "platform/io/byte_reader.h"
#include "platform/io/file_stream.h"

namespace qm {
namespace {

// Goes from sibling to sibling up to `end`, into the next chunk of that name. Answers where the chunk ends.
std::optional<std::int64_t> EnterChunk(ByteReader& in, std::int64_t end, std::string_view name,
                                       std::string_view contentStart = {}) {
    while (in.Position() + 8 <= end) {
        const bool isNamed = AsChars(in.View(4)) == name;
        const std::int64_t size = in.U32();
        const std::int64_t next = in.Position() + size + size % 2;
        if (isNamed && (contentStart.empty() || in.Accept(contentStart))) return next;
        in.Seek(next);
    }
    return std::nullopt;
}

AviFrameCoding FrameCodingOf(std::uint32_t compression) {
    switch (compression) {
        case dib::kUncompressed:
        case dib::kBitFields: return AviFrameCoding::Dib;
        case FourCC("Y800"):
        case FourCC("Y8  "):
        case FourCC("GREY"): return AviFrameCoding::Grey;
        case FourCC("MJPG"):
        case FourCC("mjpg"): return AviFrameCoding::Jpeg;
        case FourCC("I420"):
        case FourCC("IYUV"):
        case FourCC("YV12"): return AviFrameCoding::Planes420;
        default: return AviFrameCoding::Other;
    }
}

// Compressed frames are decoded to 24 bits, and grey ones to 8.
int ReadBitCount(ByteReader& in, AviFrameCoding& coding) {
    constexpr std::uint32_t kSixBitGreen = 0x07E0;
    in.Skip(14);
    const int bitCount = in.U16();
    const std::uint32_t compression = in.U32();
    coding = FrameCodingOf(compression);
    if (coding == AviFrameCoding::Grey) return 8;
    if (compression > dib::kBitFields) return 24;
    if (bitCount != 16) return bitCount;
    if (compression != dib::kBitFields) return 15;
    in.Skip(24);
    return in.U32() == kSixBitGreen ? 16 : 15;
}

std::optional<AviStreamInfo> ReadVideoStream(ByteReader& in, std::int64_t end) {
    const auto headerEnd = EnterChunk(in, end, "strh", "vids");
    if (!headerEnd) return std::nullopt;
    AviStreamInfo info;
    in.Skip(16);  // codec, flags, priority, language, initial frames
    info.Scale = in.U32();
    info.Rate = in.U32();
    in.Skip(4);  // start
    info.Length = in.I32();
    in.Seek(*headerEnd);
    const auto formatEnd = EnterChunk(in, end, "strf");
    if (info.Scale == 0 || info.Rate == 0 || info.Length < 0 || !formatEnd) return std::nullopt;
    info.Format = ToBytes(in.Peek(*formatEnd - in.Position()));
    info.BitCount = ReadBitCount(in, info.Coding);
    return info;
}

constexpr int kChunkHeadSize = 8;

}  // namespace

int AviStreamInfo::FrameDelay() const {
    return ClampInt(std::int64_t{Scale} * 1000 / Rate);
}

std::optional<AviStreamInfo> ReadAviStreamInfo(const QString& fileName) try {
    TFileStream file(fileName);
    ByteReader in(file);
    if (!EnterChunk(in, 8, "RIFF", "AVI ")) return std::nullopt;
    const std::int64_t headersEnd = EnterChunk(in, in.Size(), "LIST", "hdrl").value_or(0);
    for (int number = 0; const auto streamEnd = EnterChunk(in, headersEnd, "LIST", "strl"); ++number) {
        if (auto info = ReadVideoStream(in, *streamEnd)) {
            info->Number = number;
            return info;
        }
        in.Seek(*streamEnd);
    }
    return std::nullopt;
} catch (const EStreamError&) {
    return std::nullopt;
}

AviStreamChunks FindAviChunks(ByteReader& in, int streamNumber) {
    const std::string number = QString::asprintf("%02d", streamNumber).toStdString();
    AviStreamChunks chunks;
    while (in.Remaining() >= kChunkHeadSize) {
        const std::string name(AsChars(in.View(4)));
        const std::int64_t stated = in.U32();
        const AviChunk chunk{in.Position(), name == "RIFF" || name == "LIST" ? 4 : stated};
        if (chunk.Size > in.Remaining()) break;
        if (name == number + "pc") chunks.PaletteChanges.push_back(chunk);
        if (name == number + "db" || name == number + "dc") {
            const bool wasDropped = chunk.Size == 0 && !chunks.Frames.empty();
            chunks.Frames.push_back(wasDropped ? chunks.Frames.back() : chunk);
        }
        in.Skip(std::min(chunk.Size + chunk.Size % 2, in.Remaining()));
    }
    return chunks;
}

}  // namespace qm

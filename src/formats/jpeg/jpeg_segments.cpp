// Looks through the segments of a JPEG stream (T.81 B.1.1) without the codec.
#include <algorithm>
#include <map>

#include "formats/common/reading.h"
#include "formats/jpeg/jpeg_format.h"
#include "platform/io/byte_reader.h"

namespace qm {
namespace {

constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kEndOfImage = 0xD9;

bool HasPayload(std::uint8_t code) {
    return (code >= 0xC0 && code <= 0xCF) || code >= 0xDA;
}

bool IsStartOfFrame(std::uint8_t code) {
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

std::uint8_t NextMarker(ByteReader& in) {
    std::uint8_t code = in.U8();
    while (code != kMarkerPrefix) code = in.U8();
    while (code == kMarkerPrefix) code = in.U8();
    return code;
}

// Hands each marker and its payload to `goOn`, up to the end of image. Returns the number of bytes walked over.
std::int64_t WalkSegments(TStream& stream, const std::function<bool(std::uint8_t code, ByteView payload)>& goOn) {
    ByteReader in(stream, ByteOrder::Big);
    std::int64_t length = in.Size();  // NOLINT(clang-analyzer-deadcode.DeadStores): kept when the walk throws
    try {
        for (std::uint8_t code = NextMarker(in); code != kEndOfImage; code = NextMarker(in)) {
            if (HasPayload(code) && !goOn(code, in.View(std::max(in.U16() - 2, 0)))) break;
        }
        length = in.Position();
    } catch (const TruncatedInput&) {
        // The stream's end serves as the image's.
    }
    in.Seek(0);
    return length;
}

}  // namespace

std::int64_t JpegFindSOI(TStream& stream, bool search) {
    constexpr std::string_view kSignature = "\xFF\xD8\xFF";
    const std::size_t positions = search ? 150 : 1;
    const std::size_t offset = AsChars(PeekBytes(stream, positions + kSignature.size() - 1)).find(kSignature);
    if (offset == std::string_view::npos) return -1;
    return search ? stream.GetPosition() + static_cast<std::int64_t>(offset) : 0;
}

bool IsJpegStream(TStream& stream) {
    return JpegFindSOI(stream, true) >= 0;
}

std::int64_t JpegStreamLength(TStream& stream) {
    return WalkSegments(stream, [](std::uint8_t, ByteView) { return true; });
}

void JpegReadICCProfile(TStream& stream, TIOParamsVals& params) {
    std::map<int, Bytes> chunks;
    WalkSegments(stream, [&](std::uint8_t code, ByteView payload) {
        if (code != kJpegApp2 || !IsIccChunk(payload)) return !IsStartOfFrame(code);
        chunks[payload[kIccSequenceOffset]] = ToBytes(payload.subspan(kIccChunkHeaderSize));
        return chunks.size() != payload[kIccSequenceOffset + 1];
    });
    Bytes profile;
    for (const auto& [sequence, chunk] : chunks) profile.insert(profile.end(), chunk.begin(), chunk.end());
    if (!profile.empty()) params.GetInputICCProfile().LoadFromBuffer(profile);
}

}  // namespace qm

#include "imagecore/streams/stream_routines.h"

#include <algorithm>

#include "imagecore/streams/hash_stream.h"
#include "imagecore/streams/zlib_streams.h"
#include "platform/text_encoding.h"

namespace qm {
namespace {

constexpr std::int64_t kCopyBlock = 0x2FFFF;

bool KnowsItsSize(TStream& stream) {
    return !dynamic_cast<TCustomZStream*>(&stream) && !dynamic_cast<TIEHashStream*>(&stream);
}

}  // namespace

void IEStreamWriteString(TStream& stream, const QString& text) {
    const Bytes field = EncodeText(text);
    stream.WriteValue<std::int32_t>(static_cast<std::int32_t>(field.size()));
    stream.WriteBuffer(field);
}

QString IEStreamReadString(TStream& stream) {
    const auto count = stream.ReadValue<std::int32_t>();
    return DecodeText(stream.ReadBytes(std::max(count, 0)));
}

void IEStreamWriteLine(TStream& stream, const QString& text) {
    stream.WriteBuffer(EncodeText(text + "\r\n"));
}

void IEStreamWriteChecked(TStream& stream, bool& failed, ByteView data) {
    if (stream.Write(data) < data.size()) failed = true;
}

std::int64_t IEStreamCopy(TStream& destination, TStream& source, std::int64_t count) {
    if (count == 0) {
        source.SetPosition(0);
        count = source.GetSize();
    } else if (KnowsItsSize(source)) {
        count = std::min(count, source.GetSize() - source.GetPosition());
    }
    for (std::int64_t rest = count; rest > 0; rest -= kCopyBlock) {
        destination.CopyFrom(source, std::min(rest, kCopyBlock));
    }
    return std::max<std::int64_t>(count, 0);
}

}  // namespace qm

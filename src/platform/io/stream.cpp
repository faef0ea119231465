#include "platform/io/stream.h"

namespace qm {
namespace {

constexpr std::size_t kChunkSize = 1 << 20;

// At most `limit` bytes, allocated chunk by chunk as they arrive.
Bytes ReadUpTo(TStream& stream, std::size_t limit) {
    Bytes data;
    for (std::size_t chunk = 4096; data.size() < limit; chunk = std::min(2 * chunk, kChunkSize)) {
        const std::size_t filled = data.size();
        const std::size_t wanted = std::min(chunk, limit - filled);
        data.resize(filled + wanted);
        const std::size_t got = stream.Read(ByteSpan(data).subspan(filled));
        data.resize(filled + got);
        if (got == 0) break;
    }
    return data;
}

}  // namespace

std::int64_t TStream::GetSize() {
    const std::int64_t position = GetPosition();
    const std::int64_t size = Seek(0, SeekOrigin::End);
    SetPosition(position);
    return size;
}

void TStream::SetSize(std::int64_t) {
    throw EStreamError("The stream cannot be resized");
}

void TStream::ReadBuffer(ByteSpan buffer) {
    if (!buffer.empty() && Read(buffer) != buffer.size()) throw TruncatedInput();
}

void TStream::WriteBuffer(ByteView data) {
    if (!data.empty() && Write(data) != data.size()) throw EWriteError();
}

void TStream::CopyFrom(TStream& source, std::int64_t count) {
    Bytes buffer;
    for (; count > 0; count -= std::ssize(buffer)) {
        buffer.resize(std::min<std::size_t>(count, kChunkSize));
        source.ReadBuffer(buffer);
        WriteBuffer(buffer);
    }
}

Bytes TStream::ReadBytes(std::size_t count) {
    Bytes data = ReadUpTo(*this, count);
    if (data.size() != count) throw TruncatedInput();
    return data;
}

Bytes TStream::ReadToEnd() {
    return ReadUpTo(*this, SIZE_MAX);
}

std::int64_t TStream::SeekTarget(std::int64_t offset, SeekOrigin origin, std::int64_t position, std::int64_t size) {
    const std::int64_t base = origin == SeekOrigin::Begin ? 0 : origin == SeekOrigin::Current ? position : size;
    std::int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target)) return INT64_MAX;
    return std::max<std::int64_t>(target, 0);
}

}  // namespace qm

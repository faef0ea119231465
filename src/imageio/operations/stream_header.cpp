#include "imageio/operations/stream_header.h"

#include "formats/common/reading.h"
#include "imageio/lumivex_io.h"
#include "platform/io/byte_writer.h"
#include "platform/text_encoding.h"

namespace qm {
namespace {

constexpr std::size_t kLengthOffset = 8;
constexpr std::size_t kHeaderSize = 12;

void WriteHeader(const FormatJob& job, std::string_view tag, std::int64_t length) {
    ByteWriter header;
    header.Field(AsBytes(tag), kLengthOffset);
    header.U32(length);
    AbortOnFailure(job.Progress, [&] { job.Stream.WriteBuffer(header.Data()); });
}

}  // namespace

std::optional<std::int64_t> ReadStreamHeader(TStream& stream, std::string_view tag) {
    const Bytes header = PeekBytes(stream, kHeaderSize);
    if (header.size() < kHeaderSize || AsChars(UpToZero(header)) != tag) return std::nullopt;
    return stream.Seek(kHeaderSize, SeekOrigin::Current) + Load<std::uint32_t>(&header[kLengthOffset]);
}

bool UsesStreamHeader(const FormatJob& job) {
    return job.IO.StreamHeaders && !job.IsFile;
}

void WriteBehindStreamHeader(const FormatJob& job, std::string_view tag, const std::function<void()>& write) {
    if (!UsesStreamHeader(job)) return write();
    const std::int64_t start = job.Stream.GetPosition();
    WriteHeader(job, tag, 0);
    if (job.Progress.Aborted()) return;
    write();
    const std::int64_t end = job.Stream.GetPosition();
    job.Stream.SetPosition(start);
    WriteHeader(job, tag, end - start - kHeaderSize);
    job.Stream.SetPosition(end);
}

}  // namespace qm

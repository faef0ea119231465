#include "imageio/operations/pcx_streams.h"

#include "formats/common/reading.h"
#include "formats/pcx/pcx_format.h"
#include "imageio/operations/stream_header.h"

namespace qm {
namespace {

constexpr std::string_view kStreamTag = "PCX2";
constexpr std::string_view kOldStreamTag = "PCX";
constexpr int kOldHeaderSize = 4;

}  // namespace

void LoadPcx(const FormatJob& job) {
    TStream& stream = job.Stream;
    if (UsesStreamHeader(job)) {
        if (const std::optional<std::int64_t> end = ReadStreamHeader(stream, kStreamTag)) {
            const PcxReadOptions options{.Size = *end - stream.GetPosition()};
            PcxReadImage(stream, job.Bitmap, job.Params, options, job.Progress);
            return stream.SetPosition(*end);
        }
        if (!StartsWith(PeekBytes(stream, kOldHeaderSize), kOldStreamTag)) return job.Progress.Abort("No PCX stream");
        stream.Seek(kOldHeaderSize, SeekOrigin::Current);
    }
    PcxReadImage(stream, job.Bitmap, job.Params, false, job.Progress);
}

void SavePcx(const FormatJob& job) {
    WriteBehindStreamHeader(job, kStreamTag, [&] { PcxWriteImage(job.Stream, job.Bitmap, job.Params, job.Progress); });
}

}  // namespace qm

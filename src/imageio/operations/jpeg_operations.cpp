#include "imageio/operations/jpeg_operations.h"

#include "formats/jpeg/jpeg_format.h"
#include "imageio/operations/stream_header.h"

namespace qm {
namespace {

constexpr std::string_view kJpegStreamTag = "JFIF";

}  // namespace

void LoadJpeg(const FormatJob& job) {
    const std::optional<std::int64_t> end = ReadStreamHeader(job.Stream, kJpegStreamTag);
    JpegReadImage(job.Stream, job.Bitmap, job.Params, false, job.Progress);
    if (end) job.Stream.SetPosition(*end);
}

void SaveJpeg(const FormatJob& job) {
    JpegUpdateMetadataMarkers(job.Params);
    WriteBehindStreamHeader(job, kJpegStreamTag,
                            [&] { JpegWriteImage(job.Stream, job.Bitmap, job.Params, job.Progress); });
}

}  // namespace qm

#include "imageio/operations/tiff_operations.h"

#include "formats/tiff/tiff_format.h"
#include "imageio/operations/stream_header.h"

namespace qm {
namespace {

constexpr std::string_view kTiffStreamTag = "TIFF";

}  // namespace

void LoadTiff(const FormatJob& job) {
    job.Params.SetImageCount(0);
    if (!UsesStreamHeader(job)) return TiffReadImage(job.Stream, job.Bitmap, job.Params, false, job.Progress);
    const std::optional<std::int64_t> end = ReadStreamHeader(job.Stream, kTiffStreamTag);
    if (!end) return job.Progress.Abort("No TIFF stream");
    TiffReadImage(job.Stream, job.Bitmap, job.Params, TiffReadOptions{.RelativeOffsets = false}, job.Progress);
    job.Stream.SetPosition(*end);
}

void SaveTiff(const FormatJob& job) {
    const TiffWriteOptions options{.RelativeOffsets = !UsesStreamHeader(job)};
    WriteBehindStreamHeader(job, kTiffStreamTag,
                            [&] { TiffWriteImage(job.Stream, &job.Bitmap, job.Params, options, job.Progress); });
}

}  // namespace qm

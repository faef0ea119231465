#include "imageio/operations/common_formats.h"

#include "formats/gif/gif_format.h"
#include "formats/jpeg/jpeg_format.h"
#include "formats/png/png_format.h"
#include "imageio/lumivex_io.h"
#include "imageio/operations/stream_header.h"

namespace qm {
namespace {

constexpr std::string_view kJpegStreamTag = "JFIF";

}  // namespace

void LoadPng(const FormatJob& job) {
    if (job.IsFile) job.Params.PNGBackground = ToRGB(job.IO.GetBackground());
    PngReadImage(job.Stream, job.Bitmap, job.Params, false, job.Progress);
    job.IO.SetBackground(ToColor(job.Params.PNGBackground));
}

void LoadGif(const FormatJob& job) {
    GifReadComposedImage(job.Stream, job.Bitmap, job.Params, job.Progress);
    job.Params.SetImageIndex(job.Params.GIFImageIndex);
    job.IO.SetBackground(ToColor(job.Params.GIFTransparent ? job.Params.GIFTranspColor : job.Params.GIFBackground));
}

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

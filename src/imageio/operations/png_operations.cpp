#include "imageio/operations/png_operations.h"

#include "formats/png/png_format.h"
#include "imageio/lumivex_io.h"

namespace qm {

void LoadPng(const FormatJob& job) {
    if (job.IsFile) job.Params.PNGBackground = ToRGB(job.IO.GetBackground());
    PngReadImage(job.Stream, job.Bitmap, job.Params, false, job.Progress);
    job.IO.SetBackground(ToColor(job.Params.PNGBackground));
}

}  // namespace qm

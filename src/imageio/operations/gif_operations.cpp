#include "imageio/operations/gif_operations.h"

#include "formats/gif/gif_format.h"
#include "imageio/lumivex_io.h"

namespace qm {

void LoadGif(const FormatJob& job) {
    GifReadComposedImage(job.Stream, job.Bitmap, job.Params, job.Progress);
    job.Params.SetImageIndex(job.Params.GIFImageIndex);
    job.IO.SetBackground(ToColor(job.Params.GIFTransparent ? job.Params.GIFTranspColor : job.Params.GIFBackground));
}

}  // namespace qm

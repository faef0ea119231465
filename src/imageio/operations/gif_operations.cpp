#include "imageio/operations/gif_operations.h"

#include "formats/common/writing.h"
#include "formats/gif/gif_format.h"
#include "imageio/lumivex_io.h"

namespace qm {

void LoadGif(const FormatJob& job) {
    GifReadComposedImage(job.Stream, job.Bitmap, job.Params, job.Progress);
    job.Params.SetImageIndex(job.Params.GIFImageIndex);
    job.IO.SetBackground(ToColor(job.Params.GIFTransparent ? job.Params.GIFTranspColor : job.Params.GIFBackground));
    // An entry that no pixel shows through is no transparency of the picture, and it may share its colour with entries
    // that pixels have: left set, a save would hide those.
    if (!TransparencyOf(job.Bitmap)) job.Params.GIFTransparent = false;
}

}  // namespace qm

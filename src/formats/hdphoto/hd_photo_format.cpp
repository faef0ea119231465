#include "formats/hdphoto/hd_photo_format.h"

#include "formats/common/reading.h"
#include "formats/hdphoto/frame_codecs.h"
#include "formats/hdphoto/jxr_container.h"
#include "formats/tiff/exif_block.h"
#include "platform/io/memory_stream.h"

namespace qm {

bool IsWicAvailable() {
    static const bool isAvailable = jxr::IsCodecAvailable();
    return isAvailable;
}

void HdPhotoReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                      TIEProgressState& progress) {
    progress.Report(0);
    TIEWICReader reader;
    // The file holds no frame where its directories cannot be read, and the reason lies in them.
    if (!reader.Open(stream, kFormatHdPhoto)) AbortOnFailure(progress, [&] { jxr::RequireFrames(stream); });
    reader.ReadFrame(params.ImageIndex, paramsOnly ? nullptr : &bitmap, &params, progress);
    progress.Report(100);
}

void HdPhotoWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    if (!IsWicAvailable()) return progress.Abort("HD Photo files cannot be written here");
    progress.Report(0);
    AbortOnFailure(progress, [&] {
        TMemoryStream plain;
        TIEWICWriter writer;
        if (!writer.Open(plain, kFormatHdPhoto) || !writer.WriteFrame(bitmap, &params)) {
            return progress.Abort("The HD Photo codec cannot encode the picture");
        }
        plain.SetPosition(0);
        TMemoryStream tagged;
        if (!TiffWriteExifTags(plain, tagged, 0, params)) {
            return progress.Abort("The metadata cannot be added to the file");
        }
        stream.WriteBuffer(tagged.Data());
    });
    progress.Report(100);
}

int HdPhotoImageCount(const QString& fileName) {
    return CountInFile(fileName, [](TStream& file) {
        TIEWICReader reader;
        reader.Open(file, kFormatHdPhoto);
        return reader.GetFrameCount();
    });
}

}  // namespace qm

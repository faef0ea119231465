#include "specialformats/dicom/dicom_format.h"

#include "formats/common/reading.h"
#include "imagecore/bitmap/staging.h"
#include "specialformats/dicom/dicom_pixels.h"

namespace qm {
namespace {

void DicomStoreImageParams(const dicom::TDICOMContext& context, TIOParamsVals& params) {
    params.BitsPerSample = context.BitsStored;
    params.SamplesPerPixel = context.SamplesPerPixel;
    params.SetImageSize(context.Size);
}

}  // namespace

bool IsDicomStream(TStream& stream) {
    return TestContent(stream, dicom::SkipPreamble);
}

void DicomReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                    TIEProgressState& progress) {
    AbortOnFailure(progress, [&] {
        ByteReader in(stream);
        const dicom::TDICOMContext context = dicom::ParseDataSet(in, params.DICOMTags);
        params.SetImageCount(context.FrameCount);
        if (context.PixelDataPosition) DicomStoreImageParams(context, params);
        if (paramsOnly) return;

        if (params.ImageIndex < 0 || params.ImageIndex >= context.FrameCount) return;  // the count tells the caller
        RequireAllowedSize(context.Size);
        TIEBitmap picture = dicom::DicomDecodePixelData(in, context, params.ImageIndex, progress);
        if (progress.Aborted()) return;
        if (bitmap.GetLocation() == ieTBitmap) picture.SetPixelFormat(ie24RGB);
        ReplacePicture(bitmap, std::move(picture));
    });
}

int DicomStreamImageCount(TStream& stream) {
    const std::int64_t start = stream.GetPosition();
    TIEBitmap untouched;
    TIOParamsVals params;
    TIEProgressState progress;
    DicomReadImage(stream, untouched, params, true, progress);
    stream.SetPosition(start);
    return progress.Aborted() ? 0 : params.ImageCount;
}

int DicomImageCount(const QString& fileName) {
    return CountInFile(fileName, DicomStreamImageCount);
}

}  // namespace qm

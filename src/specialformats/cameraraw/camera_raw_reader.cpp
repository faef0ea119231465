// The order of the stages: metadata, identification, loading, development.
#include <optional>

#include "formats/common/reading.h"
#include "formats/tiff/exif_block.h"
#include "imagecore/color/color_operations.h"
#include "platform/arithmetic.h"
#include "specialformats/cameraraw/camera_raw_format.h"
#include "specialformats/cameraraw/context.h"
#include "specialformats/cameraraw/develop/stages.h"
#include "specialformats/cameraraw/identify/ciff_metadata.h"
#include "specialformats/cameraraw/identify/identification.h"
#include "specialformats/cameraraw/load/loader_codings.h"

namespace qm::raw {
namespace {

void ReadExif(TStream& stream, TIOParamsVals& params) {
    constexpr int kCentimeters = 3;
    if (!IELoadExifFromRawStream(stream, params)) return;
    const double factor = params.ExifResolutionUnit == kCentimeters ? 2.54 : 1;
    const int dpiX = Trunc(params.ExifXResolution * factor);
    const int dpiY = Trunc(params.ExifYResolution * factor);
    params.SetDpiX(dpiX);
    params.SetDpiY(dpiY);
}

void ReadMetadata(TStream& stream, TIOParamsVals& params) {
    const std::int64_t start = stream.GetPosition();
    if (const std::int64_t header = IEFindTiffHeader(stream); header >= 0) {
        stream.SetPosition(start + header);
        ReadExif(stream, params);
    } else {
        RawReadCiffMetadata(stream, params);
    }
    stream.SetPosition(start);
}

void Describe(const Camera& camera, TIOParamsVals& params) {
    params.RAWCamera = camera.MakerName + ' ' + camera.ModelName + ' ' + camera.ModelExtra;
    SetDefaultResolution(params);
    params.FreeColorMap();
    params.SetImageSize({camera.VisibleWidth - 2, camera.VisibleHeight - 2});
}

bool HasThumbnail(const TIOParamsVals& params) {
    return params.ExifThumbnail && !params.ExifThumbnail->IsEmpty();
}

TIEBitmap Develop(RawContext& context, const TIOParamsVals& params) {
    if (context.LayeredSensor) {
        FoveonInterpolate(context.Pixels);
    } else {
        RawScaleColors(context, params);
    }
    context.Progress.Report(70);

    if (context.CfaPattern != 0 && !context.HalfSize) VngInterpolate(context, params.RAWQuickInterpolate);
    const LumaHistogram histogram = RawConvertColors(context);
    context.Progress.Report(85);

    // Matching needs the highlights unclipped.
    const bool matchesThumbnail = params.RAWAutoAdjustColors && HasThumbnail(params);
    const Exposure exposure{static_cast<float>(params.RAWGamma),
                            matchesThumbnail ? 0.5F : static_cast<float>(params.RAWBright)};
    TIEBitmap picture = (params.NativePixelFormat ? WritePpm16 : WritePpm)(context, histogram, exposure);
    context.Pixels = PixelBuffer({0, 0});
    context.Progress.Report(90);

    if (context.DiagonalLayout) {
        RawRotateDiagonal(picture, (*context.DiagonalLayout >> context.HalfSize) - context.Border);
    }
    if (matchesThumbnail) IEMatchHistogram(*params.ExifThumbnail, picture);
    return picture;
}

// Every site holds four 16-bit values until the picture is developed beside them.
LoadBudget::Share TakeDevelopment(const Camera& camera, const TIOParamsVals& params) {
    const int shift = params.RAWHalfSize ? 1 : 0;
    const QSize size(camera.FrameWidth >> shift, camera.FrameHeight >> shift);
    ReservePicture(size, params.NativePixelFormat ? ieRGB48 : ie24RGB, false);
    return LoadBudget::Current().Take(
        LoadPart::Decoding, static_cast<double>(size.width()) * size.height() * sizeof(Pixel), DescribeSize(size));
}

void Read(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly, const CodeTables& tables,
          TIEProgressState& progress) {
    if (params.RAWGetExifThumbnail) params.ExifThumbnail.reset();
    ReadMetadata(stream, params);
    const bool deliversThumbnail = !paramsOnly && params.RAWGetExifThumbnail && HasThumbnail(params);
    if (deliversThumbnail) bitmap.Assign(*params.ExifThumbnail);  // even that of an unknown camera

    ByteReader in(stream);
    std::optional<Camera> camera = RawIdentify(in);
    if (!camera) return progress.Abort("The camera of this file is not known");
    Describe(*camera, params);

    if (!paramsOnly && !deliversThumbnail) {
        if (!LoaderDecodes(*camera)) return progress.Abort("Unsupported coding of the sensor data");
        ApplyColorOptions(*camera, params);
        RequireAllowedSize({camera->FrameWidth, camera->FrameHeight});
        TIEBitmap picture;
        {
            const LoadBudget::Share sites = TakeDevelopment(*camera, params);
            in.Seek(0);
            RawContext context(*camera, params.RAWHalfSize, in.View(in.Size()), tables, progress);
            context.Loader(context);
            picture = Develop(context, params);
        }
        params.SetImageCount(1);
        params.BitsPerSample = params.NativePixelFormat ? 16 : 8;
        params.SamplesPerPixel = 3;
        bitmap.RemoveAlphaChannel();
        bitmap.AssignImage(std::move(picture));
    }
    progress.Report(100);
}

}  // namespace
}  // namespace qm::raw

namespace qm {

bool IsCameraRawStream(TStream& stream) {
    return TestContent(stream, [](ByteReader& in) { return raw::RawIdentify(in).has_value(); });
}

void CameraRawReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                        TIEProgressState& progress) {
    CameraRawReadImage(stream, bitmap, params, paramsOnly, raw::BuiltInCodeTables(), progress);
}

void CameraRawReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                        const raw::CodeTables& tables, TIEProgressState& progress) {
    try {
        AbortOnFailure(progress, [&] { raw::Read(stream, bitmap, params, paramsOnly, tables, progress); });
    } catch (const Exception& error) {
        progress.Abort(error.Message());
        throw;
    }
}

}  // namespace qm

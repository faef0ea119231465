#include "imageio/metafile/metafile_loading.h"

#include <algorithm>

#include "formats/common/reading.h"
#include "imagecore/bitmap/staging.h"
#include "imageio/io_startup.h"
#include "imageio/lumivex_io.h"
#include "imageio/metafile/metafile.h"
#include "platform/arithmetic.h"
#include "platform/io/file_stream.h"

namespace qm {
namespace {

// What still has this colour after the metafile was played over it becomes transparent.
constexpr TColor kKeyColor = MakeColor(3, 2, 1);

struct Rendering {
    TColor Background;
    QSize Size{-1, -1};
    bool WithAlpha = true;
};

QSize RenderedSize(QSize own, QSize wanted) {
    std::int64_t width = wanted.width();
    std::int64_t height = wanted.height();
    if (width < 0 && height < 0) return RenderedSize(own, own);
    if (width < 0) width = height * own.width() / own.height();
    if (height < 0) height = width * own.height() / own.width();
    if (const std::int64_t longer = std::max(width, height); longer > IEMetafileSizeLimit) {
        width = width * IEMetafileSizeLimit / longer;
        height = height * IEMetafileSizeLimit / longer;
    }
    return QSize(ClampInt(width), ClampInt(height)).expandedTo({1, 1});
}

void Describe(const TMetafile& metafile, QSize size, TIOParamsVals& params) {
    params.FileName.clear();
    params.FileType = metafile.IsEnhanced() ? kFormatEmf : kFormatWmf;
    params.BitsPerSample = 8;
    params.SamplesPerPixel = 3;
    params.SetImageSize(size);
    SetDefaultResolution(params);
    params.FreeColorMap();
}

template <typename Pixel>
void ConvertPixels(const QImage& picture, TIEBitmap& bitmap, auto convert) {
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.scanLine(y));
        std::transform(row, row + picture.width(), bitmap.Row<Pixel>(y), convert);
    }
}

void Render(const TMetafile& metafile, const Rendering& rendering, TIEBitmap& bitmap, TIOParamsVals& params) {
    if (metafile.GetSize().isEmpty()) throw CorruptInput("The metafile has no size");
    const LoadScope load;  // a metafile drawn outside a load of a file still has the load's deadline
    const QSize size = RenderedSize(metafile.GetSize(), rendering.Size);
    // Each play draws on a canvas of 32 bits beside the picture and its alpha channel.
    constexpr int kCanvasBytesPerPixel = 4;
    ReservePicture(size, ie24RGB, rendering.WithAlpha);
    const LoadBudget::Share canvas = LoadBudget::Current().Take(
        LoadPart::Canvas, static_cast<double>(size.width()) * size.height() * kCanvasBytesPerPixel, DescribeSize(size));
    TIEBitmap picture = NewPicture(size, ie24RGB);
    const QDeadlineTimer deadline = LoadBudget::Current().Deadline();  // for both plays together
    ConvertPixels<TRGB>(metafile.Render(size, rendering.Background, deadline), picture,
                        [](QRgb pixel) { return ToRGB(MakeColor(qRed(pixel), qGreen(pixel), qBlue(pixel))); });
    if (rendering.WithAlpha) {
        TIEBitmap& alpha = BeginAlphaChannel(picture);
        ConvertPixels<std::uint8_t>(
            metafile.Render(size, kKeyColor, deadline), alpha,
            [key = ToQColor(kKeyColor).rgb()](QRgb pixel) { return ((pixel ^ key) & RGB_MASK) == 0 ? 0 : 255; });
        alpha.UpdateFullFlag();
    }
    ReplacePicture(bitmap, std::move(picture));
    params.ClearAll();
    Describe(metafile, size, params);
}

}  // namespace

void ReadMetafileParams(TStream& stream, TIOParamsVals& params) {
    const TMetafile metafile = TMetafile::Read(stream);
    Describe(metafile, metafile.GetSize(), params);
}

void MetafileReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                       TIEProgressState& progress) {
    AbortOnFailure(progress, [&] {
        paramsOnly ? ReadMetafileParams(stream, params) : Render(TMetafile::Read(stream), {clWhite}, bitmap, params);
    });
}

void LoadMetafile(const FormatJob& job) {
    AbortOnFailure(job.Progress,
                   [&] { Render(TMetafile::Read(job.Stream), {job.IO.GetBackground()}, job.Bitmap, job.Params); });
}

void TLumivexIO::LoadFromMetafile(const TMetafile& metafile, int width, int height, bool withAlpha) {
    TIEProgressState progress = BeginWork();
    if (metafile.GetSize().isEmpty()) progress.Abort("The metafile has no size");
    if (Aborting || width == 0 || height == 0 || !PrepareBitmap()) return;
    AbortOnFailure(progress, [&] {
        Render(metafile, {GetBackground(), {width, height}, withAlpha}, *GetIEBitmap(), Params);
    });
    if (Aborting) return;
    UpdateViewDpi();
    Update();
}

void TLumivexIO::LoadFromFileMetafile(const QString& fileName, int width, int height, bool withAlpha) {
    Perform([=, this] {
        TFileStream file(fileName);
        TIEProgressState progress = BeginWork();
        AbortOnFailure(progress, [&] { LoadFromMetafile(TMetafile::Read(file), width, height, withAlpha); });
        Params.FileName = fileName;
    });
}

void TLumivexIO::LoadFromStreamMetafile(TStream& stream, int width, int height, bool withAlpha) {
    TIEProgressState progress = BeginWork();
    AbortOnFailure(progress, [&] { LoadFromMetafile(TMetafile::Read(stream), width, height, withAlpha); });
    DoFinishWork();
}

}  // namespace qm

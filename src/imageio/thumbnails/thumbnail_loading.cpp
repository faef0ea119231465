#include "imageio/thumbnails/thumbnail_loading.h"

#include <algorithm>

#include "imagecore/bitmap/staging.h"
#include "imagecore/geometry/rectangles.h"
#include "imagecore/resample/resample.h"
#include "imagecore/streams/file_names.h"
#include "imageio/lumivex_io.h"
#include "imageio/registry/built_in_formats.h"
#include "imageio/registry/format_detection.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr QLatin1String kFrameMark("::");
constexpr int kLargestEmbeddedThumbnail = 200;
constexpr int kMostFrames = 500'000;  // over five hours of film

void PrepareParams(TIOParamsVals& params, const ThumbnailRequest& request) {
    const QSize size = request.ThumbSize;
    const bool embeddedServes = request.Reduced && std::max(size.width(), size.height()) <= kLargestEmbeddedThumbnail;
    params.SetGetExifThumbnail(embeddedServes);
    params.SetRawGetExifThumbnail(embeddedServes);
    params.SetAutoRotate(false);
    params.JPEGScale = request.Reduced ? TIEJpegScale::FitSize : TIEJpegScale::Full;
    if (!request.Reduced) return;
    params.JPEGDCTMethod = TIEJpegDctMethod::FastInteger;
    params.Width = size.width();
    params.Height = size.height();
}

bool IsPictureFile(const QString& fileName) {
    const TIEFileFormatInfo* named = FindFormatByExtension(IEExtractFileExt(fileName));
    const TIEFileFormatId format = named ? named->FileType : DetectFileFormat(fileName, false);
    return format != kFormatUnknown && format != kFormatAvi;
}

// These two answer the frame's delay.
int LoadVideoFrame(TLumivexIO& io, const QString& fileName, int frame) {
    if (!io.IsMediaFileOpen()) io.OpenMediaFile(fileName);
    io.LoadFromMediaFile(frame);
    return io.Params.MediaFileFrameDelayTime;
}

int LoadFrameOfFile(TLumivexIO& io, const QString& fileName, int frame) {
    if (io.IsMediaFileOpen() || !IsPictureFile(fileName)) return LoadVideoFrame(io, fileName, frame);
    io.Params.SetImageIndex(frame);
    io.LoadFromFileDetect(fileName);
    return io.Params.FileType == kFormatGif ? io.Params.GIFDelayTime * 10 : 0;
}

void LoadWholeFile(TLumivexIO& io, const ThumbnailRequest& request) {
    const QString& fileName = request.Source.FileName;
    const QString extension = IEExtractFileExt(fileName);
    if (extension == ".emf" || extension == ".wmf") {
        io.LoadFromFileMetafile(fileName, request.ThumbSize.width(), -1);
    } else {
        io.LoadFromFileDetect(fileName);
    }
}

void ScalePixels(const TIEBitmap& picture, TIEBitmap& thumbnail) {
    switch (picture.GetPixelFormat()) {
        case ie1g:
            IEResample1BitToGray(picture, thumbnail, 0, 0, picture.GetWidth() - 1, picture.GetHeight() - 1);
            break;
        case ie24RGB: _ResampleEx(picture, thumbnail, rfFastLinear); break;
        default: thumbnail = NewBitmapLike(picture, thumbnail.GetSize()); _IEBmpStretchEx(picture, thumbnail);
    }
}

}  // namespace

PictureSource PictureSource::Parse(const QString& text) {
    const qsizetype mark = text.lastIndexOf(kFrameMark);
    if (mark < 0 || IEFileExists(text)) return {text};
    return {text.left(mark), text.mid(mark + kFrameMark.size()).toInt()};
}

QString PictureSource::ToString() const {
    return Frame ? FileName + kFrameMark + QString::number(*Frame) : FileName;
}

LoadedPicture LoadPicture(TLumivexIO& io, const ThumbnailRequest& request) {
    LoadedPicture loaded;
    io.AttachBitmap(&loaded.Bitmap);
    const ScopeExit detach([&] { io.AttachBitmap(nullptr); });
    io.SetBackground(request.Background);
    io.AutoAdjustDPI = request.AutoAdjustDPI;
    io.FilteredAdjustDPI = request.FilteredAdjustDPI;
    PrepareParams(io.Params, request);
    try {
        if (const PictureSource& source = request.Source; source.Frame) {
            loaded.FrameDelay = LoadFrameOfFile(io, source.FileName, *source.Frame);
        } else {
            LoadWholeFile(io, request);
        }
    } catch (const std::exception&) {
        io.Aborting = true;
    }
    loaded.Failed = io.Aborting || loaded.Bitmap.IsEmpty();
    loaded.Params->Assign(io.Params);
    loaded.Background = io.GetBackground();
    return loaded;
}

int CountFramesOfFile(const QString& fileName) {
    const BuiltInFormat* format = FindBuiltInFormat(DetectFileFormat(fileName, false));
    const int claimed = format && format->CountFrames ? format->CountFrames(fileName) : FileFrameCount(fileName);
    // A header may claim any number, but no frame takes less than a byte.
    const auto believable = static_cast<int>(std::clamp<std::int64_t>(IEFileSize(fileName), 0, kMostFrames));
    return std::min(claimed, believable);
}

std::optional<TIEBitmap> MakeThumbnail(const TIEBitmap& picture, QSize box) {
    if (picture.IsEmpty()) return NewBitmap(box, ie24RGB);
    const QSize size = IEFitSize(picture.GetSize(), box);
    if (size == picture.GetSize()) return std::nullopt;

    TIEBitmap thumbnail = NewBitmap(size, ie24RGB);
    ScalePixels(picture, thumbnail);
    if (const TIEBitmap* alpha = picture.GetMatchingAlphaChannel()) {
        IEFilteredResampleGray(*alpha, *thumbnail.GetAlphaChannel(), rfFastLinear);
        thumbnail.GetAlphaChannel()->Full = alpha->Full;
    }
    return thumbnail;
}

}  // namespace qm

#include "formats/hdphoto/frame_codecs.h"

#include <algorithm>

#include "formats/bmp/bmp_format.h"
#include "formats/common/reading.h"
#include "formats/gif/gif_format.h"
#include "formats/ico/ico_format.h"
#include "formats/jpeg/jpeg_format.h"
#include "formats/png/png_format.h"
#include "formats/tiff/exif_block.h"
#include "formats/tiff/tiff_format.h"
#include "platform/arithmetic.h"

namespace qm {

struct FrameContainer {
    TIEFileFormatId Id;
    int (*CountFrames)(TStream&);  // 0 for other content
    ReadRoutine* Read;             // null for HD Photo
    WriteRoutine* Write;
};

namespace {

int CountGifFrames(TStream& stream) {
    TIEBitmap untouched;
    TIOParamsVals params;
    TIEProgressState progress;
    GifReadImage(stream, untouched, params, true, progress);
    return progress.Aborted() ? 0 : params.ImageCount;
}

constexpr FrameContainer kContainers[] = {
    {kFormatTiff, TiffImageCount, TiffReadImage, TiffWriteImage},
    {kFormatGif, CountGifFrames, GifReadImage, GifWriteImage},
    {kFormatJpeg, [](TStream& in) -> int { return IsJpegStream(in); }, JpegReadImage, JpegWriteImage},
    {kFormatBmp, [](TStream& in) -> int { return StartsWith(PeekBytes(in, 2), "BM"); }, BmpReadImage, BmpWriteImage},
    {kFormatIco, [](TStream& in) { return IsIcoStream(in) ? IcoImageCount(in) : 0; }, IcoReadImage, nullptr},
    {kFormatPng, [](TStream& in) -> int { return IsPngStream(in); }, PngReadImage, PngWriteImage},
    {kFormatHdPhoto, [](TStream& in) -> int { return jxr::ReadFrames(in).size(); }, nullptr, nullptr},
};

const FrameContainer* FindContainer(TIEFileFormatId id) {
    const FrameContainer* container = std::ranges::find(kContainers, id, &FrameContainer::Id);
    return container == std::end(kContainers) ? nullptr : container;
}

// A frame or its thumbnail, in the pixel format nearest to the file's.
struct DecodedFrame {
    QSize FullSize;
    QSize Size;
    QSizeF Resolution;
    TIEPixelFormat Format = ie24RGB;
    TIEBitmap Pixels;  // empty unless they were asked for
};

struct FrameRequest {
    int Index;
    bool Thumbnail;
    bool WithPixels;
};

DecodedFrame ReadHdPhotoFrame(TStream& stream, const FrameRequest& request) {
    const std::vector<jxr::Frame> frames = jxr::ReadFrames(stream);
    if (request.Index >= std::ssize(frames)) throw CorruptInput("No such frame");
    const auto& [full, preview] = frames[request.Index];
    const jxr::Image& image = request.Thumbnail && preview ? *preview : full;
    return {.FullSize = full.Size,
            .Size = image.Size,
            .Resolution = full.Resolution,
            .Format = jxr::NearestPixelFormat(image),
            .Pixels = request.WithPixels ? jxr::Decode(stream.ReadToEnd(), image) : TIEBitmap()};
}

DecodedFrame ReadOtherFrame(TStream& stream, ReadRoutine& read, const FrameRequest& request) {
    TIOParamsVals params;
    params.NativePixelFormat = true;
    params.SetImageIndex(request.Index);
    params.SetGetExifThumbnail(request.Thumbnail);
    TIEProgressState progress;
    TIEBitmap pixels;
    read(stream, pixels, params, false, progress);
    if (progress.Aborted() || pixels.IsEmpty()) throw CorruptInput("Cannot decode the frame");
    pixels.RemoveAlphaChannel();

    const TIEPixelFormat format = pixels.GetPixelFormat();
    const bool isKept =
        format == ie8p ? params.BitsPerSample == 1 : TIEPixelFormats{ie1g, ie8g, ie16g, ieRGB48, ieCMYK}.Has(format);
    return {.FullSize = {params.OriginalWidth, params.OriginalHeight},
            .Size = pixels.GetSize(),
            .Resolution = QSizeF(params.GetDpiX(), params.GetDpiY()),
            .Format = isKept ? format : ie24RGB,
            .Pixels = std::move(pixels)};
}

void Describe(const DecodedFrame& frame, TIOParamsVals& params) {
    params.SamplesPerPixel = ChannelCountOf(frame.Format);
    // NOLINTNEXTLINE(clang-analyzer-core.DivideZero): a decoded frame has one of the kept formats, never ieNull.
    params.BitsPerSample = BitCountOf(frame.Format) / params.SamplesPerPixel;
    params.SetImageSize(frame.FullSize);
    params.Width = frame.Size.width();
    params.Height = frame.Size.height();
    params.SetDpiX(Trunc(frame.Resolution.width()));
    params.SetDpiY(Trunc(frame.Resolution.height()));
}

void CopyFramePixels(DecodedFrame& frame, TIEBitmap& bitmap) {
    frame.Pixels.SetPixelFormat(frame.Format);
    std::unique_ptr<TIEBitmap> alpha = frame.Pixels.AttachAlphaChannel(nullptr);
    bitmap.AssignImage(std::move(frame.Pixels));
    bitmap.AttachAlphaChannel(std::move(alpha));
}

}  // namespace

bool TIEWICReader::Open(TStream& stream, TIEFileFormatId id) {
    Close();
    container_ = FindContainer(id);
    if (!container_) return false;
    stream_ = &stream;
    start_ = stream.GetPosition();
    frameCount_ = container_->CountFrames(stream);
    stream.SetPosition(start_);
    return frameCount_ > 0;
}

void TIEWICReader::ReadFrame(int index, TIEBitmap* bitmap, TIOParamsVals* params, TIEProgressState& progress) {
    if (frameCount_ == 0) return progress.Abort("The file holds no picture that can be read");
    if (index < 0 || index >= frameCount_) return progress.Abort(NoPictureReason(index));
    AbortOnFailure(progress, [&] {
        const FrameRequest request{index, params && params->GetThumbnail, bitmap != nullptr};
        stream_->SetPosition(start_);
        DecodedFrame frame = container_->Read ? ReadOtherFrame(*stream_, *container_->Read, request)
                                              : ReadHdPhotoFrame(*stream_, request);
        if (params && !params->NativePixelFormat && frame.Format != ie1g) frame.Format = ie24RGB;
        frameSize_ = frame.FullSize;
        if (bitmap) CopyFramePixels(frame, *bitmap);
        if (!params) return;

        const std::int64_t end = stream_->GetPosition();
        stream_->SetPosition(start_);
        IELoadExifFromTiffStream(*stream_, *params);
        stream_->SetPosition(end);
        Describe(frame, *params);
    });
}

bool TIEWICWriter::Open(TStream& stream, TIEFileFormatId id) {
    stream_ = &stream;
    container_ = id == kFormatIco ? nullptr : FindContainer(id);
    return container_ != nullptr;
}

bool TIEWICWriter::WriteFrame(const TIEBitmap& bitmap, const TIOParamsVals* params) {
    if (!container_) return false;
    if (params) {
        Options.Resolution = QSizeF(params->GetDpiX(), params->GetDpiY());
        Options.ImageQuality = params->HDPImageQuality;
        Options.Lossless = params->HDPLossless;
    }
    TIEProgressState progress;
    if (container_->Id == kFormatHdPhoto) {
        AbortOnFailure(progress, [&] { stream_->WriteBuffer(jxr::Encode(bitmap, Options)); });
        return !progress.Aborted();
    }

    TIOParamsVals options;
    options.SetDpiXFloat(Options.Resolution.width());
    options.SetDpiYFloat(Options.Resolution.height());
    if (TIEPixelFormats{ie1g, ie8g, ie16g, ieRGB48}.Has(bitmap.GetPixelFormat())) {
        options.SamplesPerPixel = bitmap.GetChannelCount();
        options.BitsPerSample = bitmap.GetBitCount() / bitmap.GetChannelCount();
    }
    if (Options.ImageQuality >= 0) options.JPEGQuality = Round(100 * Options.ImageQuality);
    options.TIFFCompression = TiffCompressionMethod;
    container_->Write(*stream_, bitmap, options, progress);
    return !progress.Aborted();
}

}  // namespace qm

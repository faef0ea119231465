#include "formats/gif/gif_frame_reader.h"

#include <algorithm>

#include "formats/common/reading.h"
#include "formats/gif/gif_format.h"
#include "imagecore/encoding/bits.h"
#include "platform/arithmetic.h"

namespace qm::gif {
namespace {

TRGB ColorAt(const std::vector<TRGB>& colors, std::size_t index) {
    return index < colors.size() ? colors[index] : TRGB{};
}

void StoreBits(ByteView indexes, TIEBitmap& bitmap) {
    const int width = bitmap.GetWidth();
    for (int y = 0; y < bitmap.GetHeight(); ++y, indexes = indexes.subspan(width)) {
        std::uint8_t* row = bitmap.GetScanLine(y);
        for (int x = 0; x < width; ++x) IEPutRowBit(row, x, indexes[x] == 1);
    }
}

void StoreTransparency(ByteView indexes, std::uint8_t transparentIndex, TIEBitmap& bitmap) {
    if (std::ranges::find(indexes, transparentIndex) == indexes.end()) return;
    TIEBitmap& alpha = BeginAlphaChannel(bitmap);
    const int width = bitmap.GetWidth();
    for (int y = 0; y < bitmap.GetHeight(); ++y, indexes = indexes.subspan(width)) {
        std::ranges::transform(indexes.first(width), alpha.GetScanLine(y),
                               [=](std::uint8_t index) { return index == transparentIndex ? 0 : 255; });
    }
}

}  // namespace

FrameReader::FrameReader(TStream& stream, TIOParamsVals& params)
    : stream_(stream), params_(params), origin_(stream.GetPosition()) {
    params.SetImageCount(0);
    ByteReader in(stream);
    layout_ = ReadLayout(in);
    end_ = origin_ + in.Position();

    params.SetImageCount(FrameCount());
    params.SamplesPerPixel = 1;
    params.GIFVersion = layout_.Version;
    params.GIFWinWidth = layout_.ScreenSize.width();
    params.GIFWinHeight = layout_.ScreenSize.height();
    params.GIFRatio = layout_.AspectRatio;
    params.GIFComments = layout_.Comments;
    if (layout_.HasGlobalColors) params.GIFBackground = ColorAt(layout_.GlobalColors, layout_.BackgroundIndex);
    SetDefaultResolution(params);
}

bool FrameReader::IsBlackAndWhite(const Frame& frame) const {
    return layout_.ColorsOf(frame) == std::vector<TRGB>{{0, 0, 0}, {255, 255, 255}};
}

void FrameReader::Describe(const Frame& frame) {
    params_.SetImageSize(frame.Area.size());
    params_.ColorMap = layout_.ColorsOf(frame);
    params_.BitsPerSample = IECeilLog2(params_.ColorMapCount());
    params_.GIFXPos = frame.Area.x();
    params_.GIFYPos = frame.Area.y();
    params_.GIFInterlaced = frame.IsInterlaced;
    params_.GIFDelayTime = frame.Control.DelayTime;
    params_.GIFDisposalMethod = frame.Control.Disposal;
    params_.GIFTransparent = frame.Control.IsTransparent;
    params_.GIFTranspColor = ColorAt(params_.ColorMap, frame.Control.TransparentIndex);
}

Bytes FrameReader::ReadIndexes(const Frame& frame) {
    const QSize size = frame.Area.size();
    RequirePlausibleSize(size, frame.Data.End - frame.Data.Begin, kMaxPixelsPerByte);
    Bytes indexes(CheckedSize(size.width(), size.height()));

    const std::int64_t start = origin_ + frame.Data.Begin;
    stream_.SetPosition(start);
    const GifLzwDecodeHook decode = params_.GIFLzwDecoder ? params_.GIFLzwDecoder : IEGifLzwDecoder;
    if (decode) decode(stream_, size, frame.IsInterlaced, indexes);
    if (stream_.GetPosition() == start) throw CorruptInput("Undecodable image data");
    stream_.SetPosition(end_);
    return indexes;
}

void FrameReader::ReadBitmap(const Frame& frame, TIEBitmap& bitmap, TIEProgressState& progress) {
    progress.Report(30);
    if (progress.Aborted()) return;
    const Bytes indexes = ReadIndexes(frame);
    progress.Report(70);
    if (progress.Aborted()) return;

    const QSize size = frame.Area.size();
    const std::vector<TRGB>& colors = layout_.ColorsOf(frame);
    if (IsBlackAndWhite(frame)) {
        AllocateImage(bitmap, size, ie1g);
        StoreBits(indexes, bitmap);
    } else {
        IndexedRowStore rows(bitmap, size, colors, params_.NativePixelFormat);
        if (params_.NativePixelFormat) bitmap.PaletteColors = static_cast<int>(colors.size());
        for (int y = 0; y < size.height(); ++y) rows.Store(y, ByteView(indexes).subspan(CheckedSize(y, size.width())));
    }
    if (frame.Control.IsTransparent) StoreTransparency(indexes, frame.Control.TransparentIndex, bitmap);
}

}  // namespace qm::gif

namespace qm {

void GifReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress) {
    progress.Report(0);
    if (progress.Aborted()) return;
    AbortOnFailure(progress, [&] {
        gif::FrameReader reader(stream, params);
        if (params.GIFImageIndex < 0 || params.GIFImageIndex >= reader.FrameCount()) return;
        const gif::Frame& frame = reader.GetLayout().Frames[params.GIFImageIndex];
        reader.Describe(frame);
        if (!paramsOnly) reader.ReadBitmap(frame, bitmap, progress);
        if (!paramsOnly && frame.IsCut) progress.Abort(TruncatedInput().Message());  // what was there is in the bitmap
    });
    if (!progress.Aborted()) progress.Report(100);
}

}  // namespace qm

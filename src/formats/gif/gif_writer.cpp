#include <algorithm>
#include <optional>

#include "formats/common/writing.h"
#include "formats/gif/gif_blocks.h"
#include "formats/gif/gif_format.h"
#include "imagecore/color/color_operations.h"
#include "imagecore/encoding/bits.h"
#include "platform/arithmetic.h"
#include "platform/text_encoding.h"

namespace qm::gif {
namespace {

constexpr int kMaxScreenSide = 0xFFFF;
constexpr std::size_t kMaxSubBlockSize = 255;

struct IndexedFrame {
    QSize Size;
    Bytes Indexes;
    std::vector<TRGB> Colors;
    std::uint8_t BackgroundIndex = 0;
    std::uint8_t TransparentIndex = 0;

    ByteSpan Row(int y) { return ByteSpan(Indexes).subspan(CheckedSize(y, Size.width()), Size.width()); }
};

void ReduceToTwoColors(const TIEBitmap& bitmap, const TIOParamsVals& params, IndexedFrame& frame) {
    const BilevelImage image(bitmap);
    for (int y = 0; y < frame.Size.height(); ++y) {
        const std::uint8_t* bits = image.Bitmap().GetScanLine(y);
        for (int x = 0; std::uint8_t & index : frame.Row(y)) index = IETestRowBit(bits, x++);
    }
    frame.Colors.assign(image.Palette.begin(), image.Palette.end());
    frame.BackgroundIndex = IENearestPaletteIndex(frame.Colors, params.GIFBackground);
    frame.TransparentIndex = IENearestPaletteIndex(frame.Colors, params.GIFTranspColor);
}

void ReduceToPalette(const TIEBitmap& bitmap, int colorCount, const TIOParamsVals& params, IndexedFrame& frame) {
    const IndexedImage image(bitmap, colorCount);
    for (int y = 0; y < frame.Size.height(); ++y) image.ReadRow(y, frame.Row(y));
    frame.Colors.assign(image.Palette().begin(), image.Palette().end());
    frame.BackgroundIndex = image.IndexOf(params.GIFBackground);
    frame.TransparentIndex = image.IndexOf(params.GIFTranspColor);
}

void AddTransparentEntry(const TIEBitmap& alpha, TIOParamsVals& params, IndexedFrame& frame) {
    params.GIFTransparent = true;
    params.BitsPerSample = std::max(params.BitsPerSample, 2);  // black and white leave no entry free
    frame.Colors.resize(1 << params.BitsPerSample);
    frame.Colors.back() = params.GIFTranspColor;
    frame.TransparentIndex = frame.Colors.size() - 1;
    for (int y = 0; y < frame.Size.height(); ++y) {
        const std::uint8_t* opacity = alpha.GetScanLine(y);
        for (std::uint8_t& index : frame.Row(y)) {
            if (*opacity++ != 255) index = frame.TransparentIndex;
        }
    }
}

// A screen's background is often a colour that no pixel has. It takes an entry that no pixel uses, where the table
// has one, so that a carried file keeps it; in a full table it is the nearest colour.
void KeepBackground(TRGB background, bool transparent, IndexedFrame& frame) {
    if (frame.Colors[frame.BackgroundIndex] == background) return;
    std::vector<bool> used(frame.Colors.size());
    for (const std::uint8_t index : frame.Indexes) used[index] = true;
    if (transparent) used[frame.TransparentIndex] = true;
    const auto unused = std::ranges::find(used, false);
    if (unused == used.end()) return;
    frame.BackgroundIndex = unused - used.begin();
    frame.Colors[frame.BackgroundIndex] = background;
}

bool HasColor(const TIEBitmap& bitmap, TRGB color) {
    const ConvertedImage image(bitmap, {ie24RGB});
    for (int y = 0; y < image->GetHeight(); ++y) {
        if (std::ranges::count(std::span(image->Row<TRGB>(y), image->GetWidth()), color) > 0) return true;
    }
    return false;
}

IndexedFrame MakeFrame(const TIEBitmap& bitmap, TIOParamsVals& params) {
    if (params.BitsPerSample < 1 || params.BitsPerSample > 8) params.BitsPerSample = 8;
    // An alpha channel that hides nothing reserves no entry, which would cost a picture of 256 colours its exactness.
    const TIEBitmap* alpha = TransparencyOf(bitmap);
    // A transparent colour that no pixel has, as a load leaves it where no pixel used the frame's transparent entry,
    // would hide the pixels of the nearest colour instead.
    if (!alpha && params.GIFTransparent && !HasColor(bitmap, params.GIFTranspColor)) params.GIFTransparent = false;
    IndexedFrame frame{.Size = bitmap.GetSize(), .Indexes = Bytes(CheckedSize(bitmap.GetWidth(), bitmap.GetHeight()))};
    const std::optional<TIEBitmap> visible =
        alpha ? std::optional(WithHiddenPixelsVisible(bitmap, *alpha)) : std::nullopt;
    const TIEBitmap& colors = visible ? *visible : bitmap;
    if (params.BitsPerSample == 1) {
        ReduceToTwoColors(colors, params, frame);
    } else {
        ReduceToPalette(colors, (1 << params.BitsPerSample) - (alpha ? 1 : 0), params, frame);
    }
    if (alpha) AddTransparentEntry(*alpha, params, frame);
    KeepBackground(params.GIFBackground, params.GIFTransparent, frame);
    return frame;
}

bool FitsScreen(const TIEBitmap& bitmap, const TIOParamsVals& params) {
    return params.GIFXPos >= 0 && params.GIFXPos <= kMaxScreenSide - bitmap.GetWidth() && params.GIFYPos >= 0 &&
           params.GIFYPos <= kMaxScreenSide - bitmap.GetHeight();
}

void WriteScreen(ByteWriter& out, const IndexedFrame& frame, const TIOParamsVals& params) {
    const Bytes version = EncodeText(params.GIFVersion);
    out.Field(version.size() >= kVersionLength ? ByteView(version) : AsBytes("GIF89a"), kVersionLength);
    out.U16(params.GIFXPos + frame.Size.width());
    out.U16(params.GIFYPos + frame.Size.height());
    const int sizeCode = params.BitsPerSample - 1;
    out.U8(kHasColorTable | sizeCode << 4 | sizeCode);
    out.U8(frame.BackgroundIndex);
    out.U8(0);  // no aspect ratio
    for (const TRGB color : frame.Colors) out.Write(std::array{color.R, color.G, color.B});
}

void WriteGraphicControl(ByteWriter& out, const IndexedFrame& frame, const TIOParamsVals& params) {
    out.Write(std::array<std::uint8_t, 3>{kExtension, kControlLabel, 4});
    out.U8((static_cast<int>(params.GIFDisposalMethod) & 7) << 2 | params.GIFTransparent);
    out.U16(std::clamp(params.GIFDelayTime, 0, 0xFFFF));
    out.U8(frame.TransparentIndex);
    out.U8(0);
}

void WriteImageDescriptor(ByteWriter& out, const IndexedFrame& frame, const TIOParamsVals& params) {
    out.U8(kImage);
    for (const int value : {params.GIFXPos, params.GIFYPos, frame.Size.width(), frame.Size.height()}) out.U16(value);
    out.U8(params.GIFInterlaced ? kInterlaced : 0);
}

void WriteCommentsAndTrailer(ByteWriter& out, const QStringList& comments) {
    out.Write(std::array{kExtension, kCommentLabel});
    for (const QString& comment : comments) WriteSubBlocks(out, EncodeText(comment), kMaxSubBlockSize);
    out.U8(0);
    out.U8(kTrailer);
}

void WriteGif(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    const auto goesOnAt = [&](int percent) {
        progress.Report(percent);
        return !progress.Aborted();
    };
    const GifLzwEncodeHook encode = params.GIFLzwEncoder ? params.GIFLzwEncoder : IEGifLzwEncoder;
    if (!encode) return progress.Abort("No LZW encoder is set for GIF files");
    if (bitmap.IsEmpty()) return progress.Abort(kNoPictureToSave);
    if (!FitsScreen(bitmap, params)) return progress.Abort("The picture does not fit a GIF screen of 65535 pixels");
    if (!goesOnAt(0)) return;
    const IndexedFrame frame = MakeFrame(bitmap, params);
    if (!goesOnAt(30)) return;

    ByteWriter out;
    WriteScreen(out, frame, params);
    WriteGraphicControl(out, frame, params);
    WriteImageDescriptor(out, frame, params);
    stream.WriteBuffer(out.Take());
    if (!goesOnAt(70)) return;

    encode(stream, frame.Size, params.GIFInterlaced, frame.Indexes, params.BitsPerSample);
    WriteCommentsAndTrailer(out, params.GIFComments);
    stream.WriteBuffer(out.Take());
    progress.Report(100);
}

}  // namespace
}  // namespace qm::gif

namespace qm {

void GifWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { gif::WriteGif(stream, bitmap, params, progress); });
}

}  // namespace qm

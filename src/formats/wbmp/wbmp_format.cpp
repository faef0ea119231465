#include "formats/wbmp/wbmp_format.h"

#include <algorithm>
#include <optional>

#include "formats/common/writing.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/encoding/bits.h"
#include "platform/io/byte_writer.h"

namespace qm {
namespace {

constexpr int kLargestSide = 255;

// Numbers come in groups of seven bits, the most significant first.
constexpr int kGroupBits = 7;
constexpr int kMoreGroups = 1 << kGroupBits;
constexpr int kMostGroups = 4;

int WbmpReadMultiByteInt(ByteReader& in) {
    int value = 0;
    for (int i = 0; i < kMostGroups; ++i) {
        const int group = in.U8();
        value = value << kGroupBits | group % kMoreGroups;
        if (group < kMoreGroups) break;
    }
    return value;
}

void WriteSide(ByteWriter& out, int side) {
    if (side >= kMoreGroups) out.U8(kMoreGroups | side >> kGroupBits);
    out.U8(side % kMoreGroups);
}

// Empty unless the header is that of type 0.
QSize ReadHeader(ByteReader& in) {
    const int type = WbmpReadMultiByteInt(in);
    const int fixedHeader = WbmpReadMultiByteInt(in);
    const QSize size{WbmpReadMultiByteInt(in), WbmpReadMultiByteInt(in)};
    return type == 0 && fixedHeader == 0 ? size : QSize();
}

void ReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly, TIEProgressState& progress) {
    ByteReader in(stream);
    const QSize size = ReadHeader(in);
    if (size.isEmpty()) throw ForeignInput("Not a wireless bitmap");
    params.BitsPerSample = 1;
    params.SamplesPerPixel = 1;
    params.SetImageSize(size);
    SetDefaultResolution(params);
    params.FreeColorMap();
    if (paramsOnly) return;

    RequirePlausibleSize(size, in.Remaining(), 8);
    AllocateImage(bitmap, size, ie1g);
    progress.Begin(size.height());
    for (int y = 0; y < size.height() && !progress.Aborted(); ++y) {
        in.Read(ByteSpan(bitmap.GetScanLine(y), IERowLength(size.width(), 1, 8)));
        progress.Advance();
    }
}

// A side above the largest is cut, not scaled, from the top left, and the other side is cut in the same proportion.
QSize CutSize(QSize size) {
    if (std::max(size.width(), size.height()) <= kLargestSide) return size;
    const auto shorter = [](std::int64_t side, std::int64_t longer) {
        return std::max<int>(side * kLargestSide / longer, 1);
    };
    if (size.width() > size.height()) return {kLargestSide, shorter(size.height(), size.width())};
    return {shorter(size.width(), size.height()), kLargestSide};
}

void WriteImage(TStream& stream, const TIEBitmap& bitmap, TIEProgressState& progress) {
    if (bitmap.IsEmpty()) return progress.Abort(kNoPictureToSave);
    const ConvertedImage converted(bitmap, {ie1g});
    const QSize size = CutSize(bitmap.GetSize());
    const std::optional<TIEBitmap> cut =
        size != bitmap.GetSize()
            ? std::optional(CopyOfArea(*converted, TRect::Sized(0, 0, size.width(), size.height())))
            : std::nullopt;
    const TIEBitmap& image = cut ? *cut : *converted;
    ByteWriter out;
    out.Zeros(2);  // the type and the fixed header
    WriteSide(out, image.GetWidth());
    WriteSide(out, image.GetHeight());
    progress.Begin(image.GetHeight());
    for (int y = 0; y < image.GetHeight(); ++y) {
        out.Write(RowBytes(image, y));
        progress.Advance();
    }
    stream.WriteBuffer(out.Data());
}

}  // namespace

bool IsWbmpStream(TStream& stream) {
    return TestContent(stream, [](ByteReader& in) {
        const QSize size = ReadHeader(in);
        return !size.isEmpty() && in.Remaining() == IERowLength(size.width(), 1, 8) * size.height();
    });
}

void WbmpReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                   TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { ReadImage(stream, bitmap, params, paramsOnly, progress); });
}

void WbmpWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals&, TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { WriteImage(stream, bitmap, progress); });
}

}  // namespace qm

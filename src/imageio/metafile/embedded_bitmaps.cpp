#include "imageio/metafile/embedded_bitmaps.h"

#include <algorithm>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/dib/dib_header.h"
#include "imagecore/dib/packed_dib.h"
#include "platform/arithmetic.h"
#include "platform/graphics/platform_bitmap.h"
#include "platform/io/byte_reader.h"

namespace qm::metafile {
namespace {

// For the depths at which Qt's rows are a DIB's.
QImage CopyRows(const dib::Header& header, ByteView pixels, QImage::Format format) {
    ByteReader in(pixels);
    in.Require(CheckedSize(header.RowLength(), header.Size.height()));
    QImage image(header.Size, format);
    if (image.isNull()) throw EOutOfMemory();
    for (int row = 0; row < image.height(); ++row) {
        std::ranges::copy(in.View(header.RowLength()),
                          image.scanLine(header.BottomUp ? image.height() - 1 - row : row));
    }
    return image;
}

}  // namespace

Dib ReadDib(ByteView header, ByteView pixels) {
    dib::Header info = dib::ReadHeader(header);
    if (pixels.empty()) pixels = header.subspan(info.PixelOffset);
    // The library would read these as black and white.
    if (info.BitCount == 1 && info.Compression == dib::kUncompressed) {
        QImage image = CopyRows(info, pixels, QImage::Format_Mono);
        info.Colors.resize(2);
        for (const int i : {0, 1}) image.setColor(i, ToQColor(ToColor(info.Colors[i])).rgb());
        return {image, info.BottomUp};
    }
    TIEBitmap bitmap;
    if (CopyDibToBitmap(header, bitmap, pixels) == 0) throw CorruptInput("Damaged bitmap in the metafile");
    // The conversion also makes the copy that outlives the bitmap.
    return {bitmap.GetTBitmap().GetImage().convertToFormat(QImage::Format_RGB32), info.BottomUp};
}

QImage ReadDibWithAlpha(ByteView header, ByteView pixels) {
    const dib::Header info = dib::ReadHeader(header);
    if (info.BitCount != 32) return ReadDib(header, pixels).Image;
    return CopyRows(info, pixels, QImage::Format_ARGB32_Premultiplied);
}

void RasterOperation::Apply(const QImage& pattern, const QImage& source, QImage& dest) const {
    constexpr QRgb kOpaque = 0xFF000000;
    const auto select = [](QRgb condition, QRgb set, QRgb clear) { return (condition & set) | (~condition & clear); };
    std::array<QRgb, 8> result;
    for (int input = 0; input < 8; ++input) result[input] = Table >> input & 1 ? ~QRgb{0} : 0;

    for (int y = 0; y < dest.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(pattern.scanLine(y));
        const auto* s = reinterpret_cast<const QRgb*>(source.scanLine(y));
        auto* d = reinterpret_cast<QRgb*>(dest.scanLine(y));
        for (int x = 0; x < dest.width(); ++x) {
            if (qAlpha(s[x]) == 0) continue;
            const auto byDest = [&](int input) { return select(d[x], result[input + 1], result[input]); };
            d[x] = kOpaque | select(p[x], select(s[x], byDest(6), byDest(4)), select(s[x], byDest(2), byDest(0)));
        }
    }
}

}  // namespace qm::metafile

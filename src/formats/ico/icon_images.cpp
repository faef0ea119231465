#include "formats/ico/icon_images.h"

#include <QImage>

#include "formats/common/reading.h"
#include "formats/ico/ico_directory.h"
#include "formats/ico/ico_image.h"

namespace qm {
namespace {

void CopyIcon(const QImage& icon, TIEBitmap& bitmap) {
    const QImage pixels = icon.convertToFormat(QImage::Format_ARGB32);
    AllocateImage(bitmap, pixels.size(), ie24RGB);
    TIEBitmap& alpha = BeginAlphaChannel(bitmap);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const TRGB32*>(pixels.constScanLine(y));
        StoreRowWithAlpha(std::span(row, pixels.width()), y, bitmap, &alpha);
    }
    DropOpaqueAlphaChannel(bitmap);
}

}  // namespace

void IconToIcoStream(TStream& stream, const QImage& icon) {
    constexpr int kBitCount = 32;
    if (icon.isNull()) throw EInvalidGraphic("Icon image is not valid");
    TIEBitmap bitmap;
    CopyIcon(icon, bitmap);
    TIOParamsVals params;
    const ico::StoredImage image{.Entry = {.StoredSize = icon.size(), .ColorCount = kBitCount},
                                 .Data = ico::EncodeImage(bitmap, kBitCount, params)};
    ico::WriteIconFile(stream, {&image, 1});
}

bool IconToIcoStreamSafe(TStream& stream, const QImage& icon) {
    try {
        IconToIcoStream(stream, icon);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void IconToBitmap(const QImage& icon, TIEBitmap& bitmap) {
    bitmap.RemoveAlphaChannel();
    if (!icon.isNull()) CopyIcon(icon, bitmap);
}

}  // namespace qm

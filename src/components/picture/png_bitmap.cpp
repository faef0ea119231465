#include "components/picture/png_bitmap.h"

#include <QFile>
#include <algorithm>
#include <utility>

#include "components/notify_event.h"
#include "components/picture/png_reader.h"
#include "components/picture/png_writer.h"
#include "platform/io/memory_stream.h"

namespace qm {

void TPNGBitmap::LoadFromStream(TStream& stream) {
    image_ = formpicture::ReadPng(stream);
}

void TPNGBitmap::LoadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QString("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    TMemoryStream stream(ToBytes(AsBytes(file.readAll())));
    LoadFromStream(stream);
}

void TPNGBitmap::LoadStoredPicture(TStream& stream) {
    if (AsChars(stream.ReadBytes(stream.ReadValue<std::uint8_t>())) != "TPNGBitmap")
        throw EStreamError("Invalid format");
    LoadFromStream(stream);
}

void TPNGBitmap::SaveToStream(TStream& stream) const {
    if (!image_) return;
    if (image_->IsEmpty()) throw EStreamError("Invalid image dimensions");
    formpicture::TPNGWriter(*image_).SaveToStream(stream);
}

void TPNGBitmap::Draw(TCanvas& canvas, const QRect& rect) const {
    if (image_) image_->Draw(canvas, rect, {.Blend = true, .Bilinear = true}, image_->GetBounds());
}

void TPNGBitmap::Assign(const QImage& source) {
    TDIB32 image(source.copy());
    // The fourth byte of an image without alpha may hold anything.
    for (int y = 0; !source.hasAlphaChannel() && y < image.GetHeight(); ++y) {
        for (QRgb& pixel : image.Row(y)) pixel |= ~RGB_MASK;
    }
    Replace(std::move(image));
}

void TPNGBitmap::Resize(int width, int height) {
    if (std::max(width, 0) == GetWidth() && std::max(height, 0) == GetHeight()) return;
    TDIB32 blank;
    blank.SetSize(width, height);
    Replace(std::move(blank));
}

void TPNGBitmap::Replace(std::optional<TDIB32> image) {
    image_ = std::move(image);
    FireEvent(OnChange);
}

}  // namespace qm

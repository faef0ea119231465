// A picture on a form: a PNG file decoded to 32 bits and always drawn with its transparency.
#pragma once

#include <functional>
#include <optional>

#include "components/picture/dib32.h"
#include "platform/graphics/platform_bitmap.h"
#include "platform/io/stream.h"

namespace qm {

class TPNGBitmap {
public:
    // Fired by SetWidth, SetHeight and Assign, but not by loading.
    std::function<void()> OnChange;

    // A failure, EStreamError or EZlibError, leaves the picture as it was.
    void LoadFromStream(TStream& stream);
    // A file, or a resource such as ":/app/logo.png".
    void LoadFromFile(const QString& path);
    // The stored form of a picture: the class name behind a length byte, then the PNG file.
    void LoadStoredPicture(TStream& stream);
    // Writes nothing when there has never been an image.
    void SaveToStream(TStream& stream) const;

    void Draw(TCanvas& canvas, const QRect& rect) const;

    bool GetEmpty() const { return !image_ || image_->IsEmpty(); }
    int GetWidth() const { return image_ ? image_->GetWidth() : 0; }
    int GetHeight() const { return image_ ? image_->GetHeight() : 0; }
    QImage GetImage() const { return image_ ? image_->GetImage() : QImage(); }
    // A new size drops the pixels.
    void SetWidth(int width) { Resize(width, GetHeight()); }
    void SetHeight(int height) { Resize(GetWidth(), height); }

    // Null removes the image.
    void Assign(const TPNGBitmap* source) { Replace(source ? source->image_ : std::nullopt); }
    // A platform bitmap has no alpha channel, and so comes out opaque.
    void Assign(const TBitmap& source) { Assign(source.GetImage()); }
    void Assign(const QImage& source);

private:
    void Resize(int width, int height);
    void Replace(std::optional<TDIB32> image);

    std::optional<TDIB32> image_;
};

}  // namespace qm

// A 32-bit image with straight alpha that blends and scales itself onto a canvas.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <span>

#include "platform/errors.h"
#include "platform/graphics/canvas.h"

namespace qm {

struct EDIB32Error : Exception {
    EDIB32Error() : Exception("Invalid parameters") {}
};

struct DibDrawMode {
    bool Blend = false;     // by the alpha of each pixel, instead of replacing the target
    bool Bilinear = false;  // enlarges smoothly, instead of repeating pixels
};

// A size with a side of 0 is kept, but has no pixels.
class TDIB32 {
public:
    TDIB32() = default;
    explicit TDIB32(const QImage& image) : size_(image.size()), pixels_(image.convertToFormat(QImage::Format_ARGB32)) {}

    int GetWidth() const { return size_.width(); }
    int GetHeight() const { return size_.height(); }
    QRect GetBounds() const { return {{}, size_}; }
    bool IsEmpty() const { return pixels_.isNull(); }
    const QImage& GetImage() const { return pixels_; }
    std::span<QRgb> Row(int y);
    std::span<const QRgb> Row(int y) const;

    // New area is transparent black. Throws EOutOfMemory, and is then empty.
    void SetSize(int width, int height, bool keep = false);

    void Draw(TCanvas& canvas, const QRect& target, DibDrawMode mode, const QRect& source) const;
    void BlendTo(TCanvas& canvas, QPoint position, std::uint8_t opacity, const QRect& source) const;
    // These two ignore alpha.
    void CopyTo(TCanvas& canvas, QPoint position, const QRect& source) const;
    void StretchCopyTo(TCanvas& canvas, const QRect& target, const QRect& source) const;
    // Nothing happens unless `source` lies inside the image. Throws EDIB32Error when `destination` is this image.
    void StretchTo(TDIB32& destination, const QRect& target, DibDrawMode mode, const QRect& source) const;

private:
    QSize size_{0, 0};
    QImage pixels_;
};

}  // namespace qm

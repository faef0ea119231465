// Blending and resampling of 32-bit pixels with straight alpha, in 8-bit fixed point.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <span>

namespace qm::formpicture {

// A pixel that is mixed, not replaced, ends with an alpha byte of 0.
void BlendRow(std::span<const QRgb> source, std::span<QRgb> destination, std::uint8_t opacity = 255);

struct Stretch {
    QRect Source;           // inside the image, and not empty
    QRect Target;           // not empty
    QRect Visible;          // the part of Target to compute
    bool Bilinear = false;  // for an enlargement; a reduction always averages areas
};

// Hands over the rows of `stretch.Visible`, from the top.
void Resample(const QImage& image, const Stretch& stretch,
              const std::function<void(int y, std::span<const QRgb>)>& putRow);

}  // namespace qm::formpicture

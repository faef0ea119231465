// The uncompressed YUV layouts that capture devices deliver.
#pragma once

#include <QSize>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/bytes.h"
#include "platform/graphics/color.h"

namespace qm {

class TIEBitmap;

// The first character goes into the low byte.
constexpr std::uint32_t FourCC(std::string_view code) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<std::uint8_t>(code[i])} << (8 * i);
    return value;
}

// ITU-R BT.601 with luma from 16 to 235.
TRGB IEYUVToRGB(int y, int u, int v);

// The bytes that a frame of that layout takes; nothing when the layout is unknown.
std::optional<std::size_t> VideoFrameSize(std::uint32_t fourCC, QSize size);

// Each fills an allocated `ie24RGB` bitmap from a frame of its size, whose first row is the top one if `topDown`.
// Pixels after a row's last whole group are black. A frame that is too short raises `Exception`.
void IEFrameIYU1ToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown);
void IEFrameIYU2ToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown);
void IEFrameUYVYToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown);
void IEFrameYUY2ToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown);
void IEFrameYVYUToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown);
void IEFrameY41PToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown);
void IEFrameY211ToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown);
void IEFrameCLJRToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown);
void IEFrameYVU9ToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown);
void IEFrameYV12ToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown);
void IEFrameI420ToBitmap(ByteView frame, TIEBitmap& bitmap, bool topDown);

// Picks the converter and the row order by a DIB header's compression and the sign of its height.
void VideoFrameToBitmap(std::uint32_t fourCC, ByteView frame, TIEBitmap& bitmap, bool positiveHeight);

}  // namespace qm

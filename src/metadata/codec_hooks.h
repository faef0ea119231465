// The replaceable LZW coders of GIF and TIFF. Every parameter set starts out with the library-wide ones.
#pragma once

#include <QSize>
#include <cstdint>
#include <span>

#include "platform/bytes.h"

namespace qm {

class TStream;

// Decodes the image data that begins with the code size byte into one index per pixel, top row first. Leaves the
// stream behind the data, or where it was if the data is corrupt.
using GifLzwDecodeHook = void (*)(TStream& stream, QSize size, bool interlaced, std::span<std::uint8_t> pixels);
// Writes the code size byte, the data sub-blocks and their terminator.
using GifLzwEncodeHook = void (*)(TStream& stream, QSize size, bool interlaced, ByteView pixels, int bitsPerPixel);

// Decodes one strip into `out`; false if the data is corrupt.
using TiffLzwDecodeHook = bool (*)(ByteView strip, std::span<std::uint8_t> out, int fillOrder);
// Writes `strip` as one complete code stream.
using TiffLzwEncodeHook = void (*)(ByteView strip, TStream& stream);

// Installed by LumivexIOInitialization.
inline GifLzwDecodeHook IEGifLzwDecoder = nullptr;
inline GifLzwEncodeHook IEGifLzwEncoder = nullptr;
inline TiffLzwDecodeHook IETiffLzwDecoder = nullptr;
inline TiffLzwEncodeHook IETiffLzwEncoder = nullptr;

}  // namespace qm

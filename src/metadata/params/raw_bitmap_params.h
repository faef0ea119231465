// The members of the parameter set that describe a raw bitmap.
#pragma once

#include <cstdint>

namespace qm {

enum class TIERawBitmapPlanar : std::uint8_t { Interleaved, Planar };
enum class TIERawBitmapDataFormat : std::uint8_t { Bytes, DecimalText, HexadecimalText };

// The layout of a bitmap that has no header to tell it.
struct RawBitmapParams {
    bool BMPRAWBGR = false;
    TIERawBitmapPlanar BMPRAWPlanar = TIERawBitmapPlanar::Interleaved;
    int BMPRAWRowAlign = 8;    // in bits
    int BMPRAWHeaderSize = 0;  // bytes to skip
    TIERawBitmapDataFormat BMPRAWDataFormat = TIERawBitmapDataFormat::Bytes;
};

}  // namespace qm

// The BMP members of the parameter set.
#pragma once

#include <cstdint>
#include <tuple>

namespace qm {

// The kind of info header: Other stands for any size but the 40, 12 and 64 bytes of the three that follow.
enum class TIEBmpVersion : std::uint8_t { Other, Windows3, OS2v1, OS2v2 };
enum class TIEBmpCompression : std::uint8_t { Uncompressed, RLE };

struct BmpParams {
    TIEBmpVersion BMPVersion = TIEBmpVersion::Windows3;
    TIEBmpCompression BMPCompression = TIEBmpCompression::Uncompressed;
    bool BMPAlphaChannel = false;  // the fourth byte of 32-bit pixels is alpha

    // What AssignSaveOptions copies.
    static constexpr std::tuple SaveOptions{&BmpParams::BMPVersion, &BmpParams::BMPCompression,
                                            &BmpParams::BMPAlphaChannel};
};

}  // namespace qm

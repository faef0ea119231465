// A short fingerprint of pictures, for results that must not change by a byte.
#pragma once

#include <cstdint>
#include <span>

#include "imagecore/bitmap/bitmap.h"

namespace qm {

// FNV-1a over sizes and the pixel bytes of every row, without the rows' padding.
class PixelDigest {
public:
    void Add(std::uint8_t byte) { value_ = (value_ ^ byte) * kPrime; }
    // Four bytes, the lowest first.
    void Add(int number) {
        for (int shift = 0; shift < 32; shift += 8) Add(static_cast<std::uint8_t>(number >> shift));
    }
    // A plain loop, since the tests are built without optimisation and digest whole pictures.
    void Add(std::span<const std::uint8_t> bytes) {
        std::uint64_t value = value_;
        for (const std::uint8_t *byte = bytes.data(), *end = byte + bytes.size(); byte != end; ++byte) {
            value = (value ^ *byte) * kPrime;
        }
        value_ = value;
    }
    // The width, height and bit count, then the rows from the top.
    void Add(const TIEBitmap& bitmap) {
        for (const int number : {bitmap.GetWidth(), bitmap.GetHeight(), bitmap.GetBitCount()}) Add(number);
        const auto rowBytes = static_cast<std::size_t>((bitmap.GetWidth() * bitmap.GetBitCount() + 7) / 8);
        for (int y = 0; y < bitmap.GetHeight(); ++y) Add(std::span(bitmap.GetScanLine(y), rowBytes));
    }

    std::uint64_t Value() const { return value_; }

private:
    static constexpr std::uint64_t kPrime = 0x100000001b3;
    std::uint64_t value_ = 0xcbf29ce484222325;
};

inline std::uint64_t Digest(const TIEBitmap& bitmap) {
    PixelDigest digest;
    digest.Add(bitmap);
    return digest.Value();
}

}  // namespace qm

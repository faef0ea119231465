// What the reader and the writer of form pictures share of PNG (ISO/IEC 15948).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/bytes.h"
#include "platform/errors.h"

namespace qm {

struct EZlibError : Exception {
    explicit EZlibError(const QString& zlibText) : Exception("Compression error: " + zlibText) {}
};

namespace formpicture {

inline constexpr std::string_view kSignature = "\x89PNG\r\n\x1A\n";

enum class ColorType : std::uint8_t { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

struct SampleLayout {
    ColorType Type = ColorType::Rgba;
    int Depth = 8;

    bool IsValid() const;
    int SamplesPerPixel() const;
    std::size_t RowBytes(std::size_t width) const { return (width * SamplesPerPixel() * Depth + 7) / 8; }
    // How far back a filter finds the same sample of the pixel before.
    std::size_t FilterStep() const { return RowBytes(1); }
};

inline constexpr int kFilterCount = 5;

// What filter `filter` expects at `index`, from the unfiltered bytes before it in `row` and above it (clause 9.2).
// An unknown filter expects 0.
std::uint8_t Predict(int filter, ByteView row, ByteView above, std::size_t index, std::size_t step);

std::uint32_t ChunkCrc(ByteView type, ByteView data);

// Passes a result of zlib through, or throws EZlibError when it is a failure.
int CheckZlib(int result);

}  // namespace formpicture
}  // namespace qm

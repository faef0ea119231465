// The header of a PSD file, and how the channels of each colour mode lie in our pixel formats.
#pragma once

#include <QSize>
#include <cstdint>

#include "imagecore/bitmap/pixel_format.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace qm::psd {

enum class ColorMode : std::uint16_t { Bitmap, Gray, Indexed, RGB, CMYK, Multichannel = 7, Duotone, Lab };

enum class Compression : std::uint16_t { Raw, PackBits };

// The colour channels count from 0.
inline constexpr int kAlphaChannel = -1;
inline constexpr int kMaskChannel = -2;

inline constexpr std::string_view kBlockSignature = "8BIM";
inline constexpr std::uint8_t kHiddenFlag = 2;

struct Header {
    int ChannelCount = 0;
    QSize Size;
    int Depth = 0;  // bits per channel
    ColorMode Mode = ColorMode::Bitmap;
};

// Throws CorruptInput or TruncatedInput.
Header ReadHeader(ByteReader& in);
void WriteHeader(ByteWriter& out, const Header& header);

// ieNone for what we cannot read.
TIEPixelFormat PixelFormatOf(const Header& header);

// Throws EWriteError for a pixel format that has no colour mode.
Header HeaderFor(QSize size, TIEPixelFormat format);

// Which of a pixel's samples a colour channel is.
constexpr int SampleIndex(TIEPixelFormat format, int channel) {
    return format == ie24RGB ? 2 - channel : channel;
}

// To be exclusive-ored with a channel's bytes, in either direction: a set bit is black in the file, and its a and b
// count from 128.
constexpr std::uint8_t SampleToggle(TIEPixelFormat format, int channel) {
    if (format == ie1g) return 0xFF;
    return format == ieCIELab && channel > 0 ? 0x80 : 0;
}

constexpr std::size_t RowSize(std::size_t width, int depth) {
    return (width * depth + 7) / 8;
}

}  // namespace qm::psd

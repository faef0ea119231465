// What surrounds the pixels of a Targa file: the header before them, the extension area and the footer behind.
#pragma once

#include <QPoint>
#include <QSize>

#include "metadata/params/tga_params.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace qm::tga {

// The first byte of a packet: this flag for a repeated pixel, and the number of pixels less one.
inline constexpr std::uint8_t kRunFlag = 0x80;
inline constexpr int kLongestPacket = 128;

enum class ImageKind : std::uint8_t { ColorMapped = 1, TrueColor, Gray };

struct Header {
    int IdLength = 0;
    int ColorMapType = 0;  // 1: there is one
    ImageKind Kind = ImageKind::TrueColor;
    bool IsCompressed = false;
    int FirstColor = 0;
    int ColorCount = 0;
    int ColorBits = 0;
    QPoint Origin;
    QSize Size;
    int Depth = 0;
    bool IsTopDown = true;
    bool IsRightToLeft = false;
};

// Throws CorruptInput for an image type, a depth or a size that no picture has.
Header TgaReadHeader(ByteReader& in);
// With the image ID behind it, which gives IdLength.
void TgaWriteHeader(ByteWriter& out, const Header& header, const QString& imageId);

// The fields that the file does not have get their defaults. Leaves the reader anywhere.
void TgaReadExtensionArea(ByteReader& in, TgaParams& params);
void TgaWriteExtensionArea(ByteWriter& out, const TgaParams& params, bool hasAlpha);
void TgaWriteFooter(ByteWriter& out, std::uint32_t extensionOffset);

}  // namespace qm::tga

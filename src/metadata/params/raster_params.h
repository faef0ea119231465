// The members of the parameter set that belong to GIF, PNG, BMP and the other plain raster formats.
#pragma once

#include <QDateTime>
#include <QSize>
#include <QStringList>
#include <array>
#include <cstdint>

#include "metadata/codec_hooks.h"
#include "platform/graphics/color.h"

namespace qm {

// What becomes of a frame before the next one is drawn. A file may also hold the undefined values 4 to 7.
enum class TIEGifDisposal : std::uint8_t { Unspecified, Keep, RestoreBackground, RestorePrevious };

struct GifParams {
    QString GIFVersion = QStringLiteral("GIF89a");
    int GIFImageIndex = 0;
    int GIFXPos = 0;  // of the frame on the logical screen
    int GIFYPos = 0;
    int GIFDelayTime = 0;  // in hundredths of a second
    bool GIFTransparent = false;
    TRGB GIFTranspColor{0, 0, 0};
    bool GIFInterlaced = false;
    int GIFWinWidth = 0;  // of the logical screen
    int GIFWinHeight = 0;
    TRGB GIFBackground{0, 0, 0};
    int GIFRatio = 0;  // the pixel aspect ratio byte
    QStringList GIFComments;
    TIEGifDisposal GIFDisposalMethod = TIEGifDisposal::RestoreBackground;
    GifLzwDecodeHook GIFLzwDecoder = IEGifLzwDecoder;
    GifLzwEncodeHook GIFLzwEncoder = IEGifLzwEncoder;
    int GIFImageCount = 0;
};

// Adaptive leaves the choice to the encoder, row by row.
enum class TIEPngFilter : std::uint8_t { None, Sub, Paeth, Adaptive };

struct PngParams {
    bool PNGInterlaced = false;
    TRGB PNGBackground{0, 0, 0};
    TIEPngFilter PNGFilter = TIEPngFilter::None;
    int PNGCompression = 5;  // the deflate level
    QStringList PNGTextKeys;
    QStringList PNGTextValues;  // parallel to the keys
};

// The kind of info header: Other stands for any size but the 40, 12 and 64 bytes of the three that follow.
enum class TIEBmpVersion : std::uint8_t { Other, Windows3, OS2v1, OS2v2 };
enum class TIEBmpCompression : std::uint8_t { Uncompressed, RLE };

struct BmpParams {
    TIEBmpVersion BMPVersion = TIEBmpVersion::Windows3;
    TIEBmpCompression BMPCompression = TIEBmpCompression::Uncompressed;
    bool BMPAlphaChannel = false;  // the fourth byte of 32-bit pixels is alpha
};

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

struct IconParams {
    int ICOImageIndex = 0;
    TRGB ICOBackground{255, 255, 255};
    // The images to write; the list ends at the first width that is not positive.
    std::array<QSize, 16> ICOSizes = [] {
        std::array<QSize, 16> sizes;
        sizes.fill({0, 0});
        sizes.front() = {64, 64};
        return sizes;
    }();
    std::array<int, 16> ICOBitCounts{8};
    int CURImageIndex = 0;
    int CURXHotSpot = 0;
    int CURYHotSpot = 0;
    TRGB CURBackground{255, 255, 255};
};

enum class TIEPcxCompression : std::uint8_t { Uncompressed, RLE };

struct PcxParams {
    int PCXVersion = 5;
    TIEPcxCompression PCXCompression = TIEPcxCompression::RLE;
    int DCXImageIndex = 0;
};

struct TgaParams {
    int TGAXPos = 0;
    int TGAYPos = 0;
    bool TGACompressed = true;
    QString TGAImageID;
    QString TGAAuthor;
    QDateTime TGADate = QDate::currentDate().startOfDay();
    QString TGAJobName;
    TRGB TGABackground{0, 0, 0};
    double TGAAspectRatio = 1.0;
    double TGAGamma = 2.2;
    bool TGAGrayLevel = false;  // 8-bit data is grey rather than colour-mapped
};

struct PxmParams {
    QStringList PXMComments;
};

struct HdPhotoParams {
    double HDPImageQuality = 0.9;
    bool HDPLossless = false;
};

}  // namespace qm

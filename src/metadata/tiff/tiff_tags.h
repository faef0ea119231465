// The numbers of TIFF: value types, tags, and the values of the tags that choose a coding.
#pragma once

#include <cstdint>

namespace qm {

enum class TiffType : std::uint16_t {
    Byte = 1,
    Ascii,
    Short,
    Long,
    Rational,
    SByte,
    Undefined,
    SShort,
    SLong,
    SRational,
    Float,
    Double,
    Ifd,  // the offset of a directory; Adobe's TIFF Technical Note 1
};

// 1 for an unknown type.
constexpr int TiffTypeSize(TiffType type) {
    using enum TiffType;
    if (type == Short || type == SShort) return 2;
    if (type == Long || type == SLong || type == Float || type == Ifd) return 4;
    return type == Rational || type == SRational || type == Double ? 8 : 1;
}

namespace tiff {

inline constexpr int kVersion = 42;
inline constexpr int kHdPhotoVersion = 444;
inline constexpr int kHeaderSize = 8;
inline constexpr int kEntrySize = 12;

enum Tag : std::uint16_t {
    kNewSubfileType = 254,
    kImageWidth = 256,
    kImageLength = 257,
    kBitsPerSample = 258,
    kCompression = 259,
    kPhotometric = 262,
    kFillOrder = 266,
    kDocumentName = 269,
    kImageDescription = 270,
    kStripOffsets = 273,
    kOrientation = 274,
    kSamplesPerPixel = 277,
    kRowsPerStrip = 278,
    kStripByteCounts = 279,
    kXResolution = 282,
    kYResolution = 283,
    kPlanarConfiguration = 284,
    kPageName = 285,
    kXPosition = 286,
    kYPosition = 287,
    kT4Options = 292,
    kT6Options = 293,
    kResolutionUnit = 296,
    kPageNumber = 297,
    kSoftware = 305,
    kPredictor = 317,
    kColorMap = 320,
    kTileWidth = 322,
    kTileLength = 323,
    kTileOffsets = 324,
    kTileByteCounts = 325,
    kCleanFaxData = 327,
    kSubIfds = 330,
    kNumberOfInks = 334,
    kExtraSamples = 338,
    kSampleFormat = 339,
    kJpegTables = 347,
    kJpegProc = 512,
    kJpegInterchangeFormat = 513,
    kJpegInterchangeFormatLength = 514,
    kJpegQTables = 519,
    kJpegDcTables = 520,
    kJpegAcTables = 521,
    kYCbCrSubSampling = 530,
    kXmp = 700,
    kAnnotations = 32932,
    kIptc = 33723,
    kPhotoshopResources = 34377,
    kExifIfd = 34665,
    kIccProfile = 34675,
    kGpsIfd = 34853,
    kIsoSpeedRatings = 34855,
    kTiffEpStandardId = 37398,
    kMakerNote = 37500,
    kUserComment = 37510,
    kInteroperabilityIfd = 40965,
    kHdPixelFormat = 48129,
    kHdImageWidth = 48256,
    kHdImageHeight = 48257,
    kHdImageOffset = 48320,
    kHdImageByteCount = 48321,
    kHdAlphaOffset = 48322,
    kHdAlphaByteCount = 48323,
    kDngVersion = 50706,
};

enum class Compression : std::uint16_t {
    None = 1,
    Huffman = 2,
    Group3 = 3,
    Group4 = 4,
    Lzw = 5,
    OldJpeg = 6,
    Jpeg = 7,
    AdobeDeflate = 8,
    PackBits = 32773,
    Deflate = 32946,
};

enum class Photometric : std::uint16_t {
    WhiteIsZero = 0,
    BlackIsZero = 1,
    Rgb = 2,
    Palette = 3,
    Cmyk = 5,
    YCbCr = 6,
    CieLab = 8,
    ColorFilterArray = 32803,
    LinearRaw = 34892,
};

// ResolutionUnit
inline constexpr int kUnitInch = 2;
inline constexpr int kUnitCentimeter = 3;
// PlanarConfiguration
inline constexpr int kChunky = 1;
inline constexpr int kPlanar = 2;
// ExtraSamples
inline constexpr int kPremultipliedAlpha = 1;
inline constexpr int kStraightAlpha = 2;
// T4Options
inline constexpr int kTwoDimensionalCoding = 1;
inline constexpr int kFillBeforeEndOfLine = 4;
// Predictor
inline constexpr int kHorizontalDifferencing = 2;
inline constexpr int kFloatingPointDifferencing = 3;

enum class SampleFormat : std::uint16_t {
    Unsigned = 1,
    Signed = 2,  // two's complement
    Float = 3,   // IEEE 754, of 16 bits the half precision
    Undefined = 4,
};

}  // namespace tiff
}  // namespace qm

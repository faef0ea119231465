// The elements of a DICOM data set (PS3.5 7), and what they say about its picture.
#pragma once

#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "metadata/dicom/dicom_tags.h"
#include "platform/io/byte_reader.h"
#include "specialformats/dicom/dicom_dictionary.h"
#include "specialformats/dicom/dicom_palette.h"

namespace qm::dicom {

inline constexpr Tag kItemTag = 0xFFFE'E000;
inline constexpr Tag kSequenceEndTag = 0xFFFE'E0DD;

enum class TransferSyntax : std::uint8_t {
    Unknown,
    Native,
    Deflated,
    Rle,
    BaselineJpeg,
    LosslessJpeg,
    Jpeg2000,
    Mpeg2
};

struct TDICOMContext {
    static constexpr double kNotSet = -1;

    ByteOrder Order = ByteOrder::Little;
    TransferSyntax Syntax = TransferSyntax::Unknown;
    std::optional<bool> HasExplicitVR;  // unknown without a transfer syntax of the standard
    std::optional<std::int64_t> PixelDataPosition;
    bool HasPixelWords = false;  // the pixel data is stated as OW, whatever its samples

    QSize Size{0, 0};
    int FrameCount = 1;
    int SamplesPerPixel = 1;
    QString Photometric;  // trimmed, in upper case
    int PlanarConfiguration = 0;
    bool IsSigned = false;
    int BitsAllocated = 0;
    int BitsStored = 0;
    int HighBit = -1;                      // not set: one below the bits stored
    std::array<PaletteTable, 3> Palettes;  // red, green, blue

    double WindowCenter = kNotSet;
    double WindowWidth = kNotSet;
    double Intercept = 0;
    double Slope = 1;

    int BytesPerSample() const { return (std::max(BitsAllocated, BitsStored) + 7) / 8; }
};

// Moves behind the preamble and its prefix, if the input begins with them.
bool SkipPreamble(ByteReader& in);

Tag ReadTag(ByteReader& in);

// Appends the elements in front of the pixel data to `tags`, those inside sequences of undefined length too.
TDICOMContext ParseDataSet(ByteReader& in, TIEDICOMTags& tags);

}  // namespace qm::dicom

// What is known of the camera that wrote a file: its name, where its samples lie, and what their colours mean.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/bytes.h"

namespace qm::raw {

struct RawContext;
using LoaderRoutine = void (*)(RawContext&);

// One for each colour index: red, green, blue, and the second green or a fourth colour.
using Multipliers = std::array<float, 4>;
// From the colour indexes to red, green and blue.
using Matrix = std::array<Multipliers, 3>;

// A pattern has two bits for each site of a tile of 8 rows and 2 columns. Pattern 0 means no mosaic.
constexpr int RawFilterColor(std::uint32_t pattern, int row, int column) {
    return pattern >> (((row << 1 & 14) + (column & 1)) << 1) & 3;
}

// Compressions of TIFF 6.0 section 3, and numbers that camera makers took for codings of their own
inline constexpr int kUncompressed = 1;
inline constexpr int kOldJpegCompression = 6;  // lossless JPEG, as Canon names it
inline constexpr int kJpegCompression = 7;
inline constexpr int kNikonCompression = 34713;
inline constexpr int kKodakNibbleCompression = 65000;

// How a TIFF directory names the samples that it points at; 0 where it names nothing.
struct NamedCoding {
    std::int64_t Offset = 0;
    int Compression = 0;
    int BitsPerSample = 0;
    int SampleFormat = 0;  // 1 for unsigned integers, which is all that the loaders read
    int FillOrder = 0;     // 1 where the first pixel of a byte is in its high bits, as the loaders read them
};

// In place of CameraRedRatio: the camera chose the white balance itself, and did not record its choice.
inline constexpr float kAutomaticBalance = -1;

struct Camera {
    QString MakerName;
    QString ModelName;
    QString ModelExtra;  // the name of a digital back

    ByteOrder Order = ByteOrder::Big;
    bool IsCiff = false;
    std::int64_t SensorOffset = 0;
    std::int64_t ToneCurvePos = 0;
    std::int64_t ToneCurveCount = 0;
    int RawCompression = 0;
    int RawPhotometric = 0;
    NamedCoding SensorCoding;  // it describes the sensor data only while SensorOffset is its Offset
    std::optional<std::uint32_t> CanonTableNumber;
    LoaderRoutine Loader = nullptr;

    int FrameWidth = 0;  // as stored, with the masked margins
    int FrameHeight = 0;
    int VisibleLeft = 0;
    int VisibleTop = 0;
    int VisibleWidth = 0;
    int VisibleHeight = 0;
    int XStretch = 1;
    int YStretch = 1;

    std::uint32_t CfaPattern = 0x94949494;
    int ChannelCount = 3;
    bool CmySensor = false;
    bool LayeredSensor = false;
    int BlackLevel = 0;  // both on the 16-bit scale
    int WhiteLevel = 0x4000;
    Multipliers WbMultipliers{1, 1, 1, 1};
    std::optional<Matrix> ColorMatrix;

    float CameraRedRatio = 0;  // 0: unknown
    float CameraBlueRatio = 0;
    std::array<std::array<std::uint16_t, 8>, 8> WhiteBlock{};

    bool IsKodak() const { return MakerName.compare("KODAK", Qt::CaseInsensitive) == 0; }
};

}  // namespace qm::raw

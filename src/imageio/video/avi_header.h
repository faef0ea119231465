// What the header of an AVI file says of its first video stream.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bytes.h"

namespace qm {

class ByteReader;

// How a stream's frames are stored, as far as we read them ourselves.
enum class AviFrameCoding { Dib, Grey, Jpeg, Planes420, Other };

struct AviStreamInfo {
    std::uint32_t Scale = 0;  // Rate / Scale frames a second; neither is 0
    std::uint32_t Rate = 0;
    int Length = 0;     // in frames
    int BitCount = 24;  // of a decoded frame; 15 for five bits a channel
    AviFrameCoding Coding = AviFrameCoding::Other;
    int Number = 0;  // among all streams of the file
    Bytes Format;    // a DIB's header and colour table

    // In whole milliseconds.
    int FrameDelay() const;
};

// Nothing when the file cannot be read, is no AVI file, is damaged or has no video.
std::optional<AviStreamInfo> ReadAviStreamInfo(const QString& fileName);

// Where the data of one chunk lies in the file.
struct AviChunk {
    std::int64_t Position = 0;
    std::int64_t Size = 0;
};

// The chunks of one stream that the file holds whole, in their order. A frame of no bytes was dropped, and repeats the
// one before it.
struct AviStreamChunks {
    std::vector<AviChunk> Frames;
    std::vector<AviChunk> PaletteChanges;
};

// Every list is entered, so neither the index nor the way that frames are grouped matters. Throws EReadError.
AviStreamChunks FindAviChunks(ByteReader& in, int streamNumber);

}  // namespace qm

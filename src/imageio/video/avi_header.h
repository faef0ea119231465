// What the header of an AVI file says of its first video stream.
#pragma once

#include <cstdint>
#include <optional>

namespace qm {

class TStream;

struct AviStreamInfo {
    std::uint32_t Scale = 0;  // Rate / Scale frames a second; neither is 0
    std::uint32_t Rate = 0;
    int Length = 0;     // in frames
    int BitCount = 24;  // of a decoded frame; 15 for five bits a channel

    // In whole milliseconds.
    int FrameDelay() const;
};

// Nothing when the file is no AVI file, is damaged or has no video.
std::optional<AviStreamInfo> ReadAviStreamInfo(TStream& file);

}  // namespace qm

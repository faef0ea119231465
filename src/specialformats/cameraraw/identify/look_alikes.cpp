#include "specialformats/cameraraw/identify/look_alikes.h"

#include "specialformats/cameraraw/identify/fields.h"

namespace qm::raw {

// The D100 claims compression for packed data too, in which every sixteenth byte is padding.
bool RawNikonIsCompressed(const Camera& camera, ByteReader& in) {
    if (camera.RawCompression != kNikonCompression) return false;
    if (camera.ModelName != "D100") return true;
    const ByteView data = BytesAt(in, camera.SensorOffset, 256);
    for (std::size_t i = 15; i < data.size(); i += 16) {
        if (data[i] != 0) return true;
    }
    return false;
}

bool RawNikonIsE990(ByteReader& in) {
    const ByteView gap = BytesAt(in, 2383920, 2000);
    return std::ranges::any_of(std::array{0, 85, 170, 255},
                               [gap](int value) { return std::ranges::count(gap, value) > 400; });
}

// Its samples have ten bits, and the two below them are always set.
bool RawNikonIsE2100(ByteReader& in) {
    in.Seek(0);
    for (int group = 0; group < 1024; ++group) {
        const ByteView b = in.View(12);
        if (((b[2] & b[4] & b[7] & b[9]) >> 4 & b[1] & b[6] & b[8] & b[11] & 3) != 3) return false;
    }
    return true;
}

bool RawMinoltaIsZ2(ByteReader& in) {
    constexpr int kTailSize = 424;
    return std::ranges::any_of(BytesAt(in, in.Size() - kTailSize, kTailSize), [](int byte) { return byte != 0; });
}

}  // namespace qm::raw

// What several loaders share: reading bits, measuring black, and Kodak's tone curve.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "formats/tiff/bit_packing.h"
#include "specialformats/cameraraw/context.h"
#include "specialformats/losslessjpeg/difference_table.h"

namespace qm::raw {

using tiff::BitReader;

inline ByteView RestOfFile(RawContext& context) {
    return context.Source.Peek(context.Source.Remaining());
}

// A bit reader goes on with zeros behind its data, so loaders ask after every row.
inline void RequireNoOverrun(const BitReader& bits) {
    if (bits.IsOverrun()) throw TruncatedInput();
}

inline int SignedDifference(int bits, int length) {
    return length == 0 ? 0 : ExtendDifference(bits, length);
}

inline int ReadDifference(BitReader& bits, int length) {
    if (length > 16) throw CorruptInput("Impossible difference");
    return length == 0 ? 0 : ExtendDifference(bits.Read(length), length);
}

// Stores the samples of a frame, and takes the mean of those left and right of the visible area as the black level.
class MaskedFrame {
public:
    MaskedFrame(RawContext& context, int width) : context_(context), maskedWidth_(width - context.VisibleWidth) {}

    // The position is in the frame.
    void Store(int row, int column, int value) {
        row -= context_.VisibleTop;
        column -= context_.VisibleLeft;
        if (context_.IsVisibleRow(row) && !context_.IsVisibleColumn(column)) maskedSum_ += value;
        context_.Store(row, column, value);
    }

    void SetBlackLevel() const {
        if (maskedWidth_ > 0)
            context_.BlackLevel = static_cast<int>(maskedSum_ / maskedWidth_ / context_.VisibleHeight);
    }

private:
    RawContext& context_;
    int maskedWidth_;
    std::int64_t maskedSum_ = 0;
};

struct ToneCurve {
    std::array<std::uint16_t, 4096> Values;

    // From any sample to the 16-bit scale.
    int operator()(int sample) const { return Values[std::clamp(sample, 0, 4095)] << 2; }
};

// The identity unless a Kodak file has a curve, whose end is then the white level. Goes back to the sensor offset.
ToneCurve RawReadKodakCurve(RawContext& context);

}  // namespace qm::raw

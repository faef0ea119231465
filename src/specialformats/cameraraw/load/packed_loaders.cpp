// Samples of 8, 10 or 12 bits without gaps between them, some in two fields as a video frame has.
#include "platform/arithmetic.h"
#include "specialformats/cameraraw/identify/look_alikes.h"
#include "specialformats/cameraraw/load/loaders.h"
#include "specialformats/cameraraw/load/samples.h"

namespace qm::raw {
namespace {

// The even rows come first, then the odd ones.
int RowOfFields(int row, int height) {
    return row * 2 % height + row / (height / 2);
}

// Calls store(column, sample) for the samples that `unpack` gets out of each group of bytes.
template <typename Unpack, typename StoreSample>
void UnpackGroups(ByteView row, std::size_t groupSize, const Unpack& unpack, const StoreSample& store) {
    for (int column = 0; row.size() >= groupSize; row = row.subspan(groupSize)) {
        for (const int sample : unpack(row)) store(column++, sample);
    }
}

// The visible samples of a row, each from its most significant bit on.
void LoadRowOfBits(RawContext& context, BitReader& bits, int row, int depth) {
    for (int column = 0; column < context.VisibleWidth; ++column) {
        context.Store(row, column, bits.Read(depth) << (14 - depth));
    }
    RequireNoOverrun(bits);
}

std::array<int, 8> UnpackPowerShot600(ByteView b) {
    return {b[0] << 2 | b[1] >> 6,  b[2] << 2 | (b[1] >> 4 & 3), b[3] << 2 | (b[1] >> 2 & 3), b[4] << 2 | (b[1] & 3),
            b[5] << 2 | (b[9] & 3), b[6] << 2 | (b[9] >> 2 & 3), b[7] << 2 | (b[9] >> 4 & 3), b[8] << 2 | b[9] >> 6};
}

// These three leave bits of the neighbours above each sample.

std::array<int, 8> UnpackPowerShotA5(ByteView b) {
    return {b[1] << 2 | b[0] >> 6, b[0] << 4 | b[3] >> 4, b[3] << 6 | b[2] >> 2, b[2] << 8 | b[5],
            b[4] << 2 | b[7] >> 6, b[7] << 4 | b[6] >> 4, b[6] << 6 | b[9] >> 2, b[9] << 8 | b[8]};
}

std::array<int, 8> UnpackNikonE2100(ByteView b) {
    return {b[2] >> 4 | b[3] << 4, b[2] << 8 | b[1],  b[7] >> 4 | b[0] << 4,  b[7] << 8 | b[6],
            b[4] >> 4 | b[5] << 4, b[4] << 8 | b[11], b[9] >> 4 | b[10] << 4, b[9] << 8 | b[8]};
}

std::array<int, 4> UnpackCasio(ByteView b) {
    return {b[0] << 2 | b[1] >> 6, b[1] << 4 | b[2] >> 4, b[2] << 6 | b[3] >> 2, b[3] << 8 | b[4]};
}

int FromTenBits(int sample) {
    return (sample & 0x3FF) << 4;
}

}  // namespace

void CanonInterlaced10LoadRaw(RawContext& context) {
    constexpr int kFrameWidth = 896;
    MaskedFrame frame(context, kFrameWidth);
    int row = 0;
    for (int count = 0; count < context.VisibleHeight; ++count) {
        context.ReportRow(count, context.VisibleHeight);
        UnpackGroups(context.Source.View(kFrameWidth * 10 / 8), 10, UnpackPowerShot600,
                     [&](int column, int sample) { frame.Store(row, column, FromTenBits(sample)); });
        row = row + 2 > context.VisibleHeight ? 1 : row + 2;
    }
    frame.SetBlackLevel();
}

void CanonPacked10LoadRaw(RawContext& context) {
    MaskedFrame frame(context, context.FrameWidth);
    for (int row = 0; row < context.VisibleHeight; ++row) {
        context.ReportRow(row, context.VisibleHeight);
        UnpackGroups(context.Source.View(context.FrameWidth * 10 / 8), 10, UnpackPowerShotA5,
                     [&](int column, int sample) { frame.Store(row, column, FromTenBits(sample)); });
    }
    frame.SetBlackLevel();
}

void NikonPacked12LoadRaw(RawContext& context) {
    const bool hasFields = context.ModelName.startsWith('E');
    const bool splitsFile = hasFields && context.ModelName.mid(1).toInt() < 5000;
    const bool isPadded = context.RawCompression == kNikonCompression;
    BitReader bits(RestOfFile(context));
    for (int count = 0; count < context.VisibleHeight; ++count) {
        context.ReportRow(count, context.VisibleHeight);
        const int row = hasFields ? RowOfFields(count, context.VisibleHeight) : count;
        if (splitsFile && row == 1) {
            context.Source.Seek(context.Source.Size() / 2);
            bits = BitReader(RestOfFile(context));
        }
        for (int column = 0; column < context.FrameWidth; ++column) {
            context.Store(row, column - context.VisibleLeft, bits.Read(12) << 2);
            if (isPadded && column % 10 == 9) bits.Position += 8;
        }
        RequireNoOverrun(bits);
    }
}

void NikonInterlaced12LoadRaw(RawContext& context) {
    for (int count = 0; count < context.VisibleHeight; ++count) {
        context.ReportRow(count, context.VisibleHeight);
        const int row = RowOfFields(count, context.VisibleHeight);
        if (row == 1) context.Source.Skip(context.VisibleWidth == 1616 ? 8792 : 424);
        UnpackGroups(context.Source.View(context.VisibleWidth * 3 / 2), 12, UnpackNikonE2100,
                     [&](int column, int sample) { context.Store(row, column, (sample & 0xFFF) << 2); });
    }
}

void NikonInterlaced10LoadRaw(RawContext& context) {
    constexpr int kPadding = 28;
    BitReader bits(RestOfFile(context));
    for (int count = 0; count < context.VisibleHeight; ++count) {
        context.ReportRow(count, context.VisibleHeight);
        LoadRowOfBits(context, bits, 2 * count % context.VisibleHeight, 10);
        bits.Position += 8 * kPadding;
    }
}

// Where rows are padded, the frame's width is in bytes.
void MsbPacked12LoadRaw(RawContext& context) {
    const int padding = std::max(context.FrameWidth - context.VisibleWidth * 3 / 2, 0);
    BitReader bits(RestOfFile(context));
    for (int row = 0; row < context.VisibleHeight; ++row) {
        context.ReportRow(row, context.VisibleHeight);
        LoadRowOfBits(context, bits, row, 12);
        bits.Position += 8 * padding;
    }
}

void OlympusInterlaced12LoadRaw(RawContext& context) {
    constexpr int kFieldAlignment = 2048;
    const std::size_t fieldSize = CheckedSize(context.VisibleWidth, context.VisibleHeight, 3) / 4;
    BitReader bits(RestOfFile(context));
    for (int count = 0; count < context.VisibleHeight; ++count) {
        context.ReportRow(count, context.VisibleHeight);
        const int row = RowOfFields(count, context.VisibleHeight);
        if (row == 1) bits.Position = CeilDiv(fieldSize, kFieldAlignment) * kFieldAlignment * 8;
        LoadRowOfBits(context, bits, row, 12);
    }
}

void CasioPacked10LoadRaw(RawContext& context) {
    constexpr int kRowSize = 3232;
    for (int row = 0; row < context.VisibleHeight; ++row) {
        context.ReportRow(row, context.VisibleHeight);
        UnpackGroups(context.Source.View(kRowSize), 5, UnpackCasio,
                     [&](int column, int sample) { context.Store(row, column, FromTenBits(sample)); });
    }
}

// The first five eighths of the frame take a 16-bit word for each sample, and the rest is in those words' spare bits.
void RolleiD530LoadRaw(RawContext& context) {
    const std::int64_t sampleCount = std::int64_t{context.FrameWidth} * context.FrameHeight;
    const auto store = [&](std::int64_t number, int sample) {
        context.Store(static_cast<int>(number / context.FrameWidth) - context.VisibleTop,
                      static_cast<int>(number % context.FrameWidth) - context.VisibleLeft, FromTenBits(sample));
    };
    context.Source.Order = ByteOrder::Big;
    const std::int64_t wordCount = sampleCount * 5 / 8;
    for (std::int64_t inWords = 0, inSpareBits = wordCount; inWords < wordCount;) {
        context.ReportRow(static_cast<int>(inWords * context.FrameHeight / wordCount), context.FrameHeight);
        int spareBits = 0;
        for (int i = 0; i < 5; ++i) {
            const int word = context.Source.U16();
            if (inWords < wordCount) store(inWords++, word);
            spareBits = spareBits << 6 | word >> 10;
        }
        for (const int shift : {20, 10, 0}) store(inSpareBits++, spareBits >> shift);
    }
}

void EightBitLoadRaw(RawContext& context) {
    for (int row = 0; row < context.VisibleHeight; ++row) {
        context.ReportRow(row, context.VisibleHeight);
        for (int column = 0; column < context.FrameWidth; ++column)
            context.Store(row, column, context.Source.U8() << 6);
    }
}

}  // namespace qm::raw

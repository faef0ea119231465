// Samples that take a 16-bit word each: in plain rows, along diagonals, or scrambled.
#include "specialformats/cameraraw/identify/fields.h"
#include "specialformats/cameraraw/load/diagonal_rows.h"
#include "specialformats/cameraraw/load/loaders.h"
#include "specialformats/cameraraw/load/samples.h"

namespace qm::raw {
namespace {

// Calls store(row, column, word) for every word of a block with that width and height.
template <typename StoreWord>
void ReadWords(RawContext& context, QSize block, ByteOrder order, const StoreWord& store) {
    for (int row = 0; row < block.height(); ++row) {
        context.ReportRow(row, block.height());
        const ByteView words = context.Source.View(2 * block.width());
        for (int column = 0; column < block.width(); ++column) {
            store(row, column, Load<std::uint16_t>(&words[2 * column], order));
        }
    }
}

// A negative shift is to the left.
void UnpackedLoadRaw(RawContext& context, ByteOrder order, int shift) {
    ReadWords(context, {context.FrameWidth, context.VisibleHeight}, order,
              [&](int row, int column, int word) { context.Store(row, column, word << 8 >> (8 + shift)); });
}

// Each row runs from the lower left to the upper right.
void FujifilmDiagonalLoadRaw(RawContext& context, const DiagonalRows& rows) {
    ReadWords(context, rows.Block, ByteOrder::Big, [&](int row, int index, int word) {
        const int column = index - rows.FirstWord;
        if (column < 0 || column > rows.LastColumn) return;
        context.Store(rows.LastColumn - column + row / 2, column + (row + 1) / 2, word << rows.Shift);
    });
    context.DiagonalLayout = rows.LastColumn;
}

class SonyKeyStream {
public:
    explicit SonyKeyStream(std::uint32_t key) {
        for (int p = 0; p < 4; ++p) pad_[p] = key = key * 48828125 + 1;
        pad_[3] = pad_[3] << 1 | (pad_[0] ^ pad_[2]) >> 31;
        for (int p = 4; p < 127; ++p) pad_[p] = (pad_[p - 4] ^ pad_[p - 2]) << 1 | (pad_[p - 3] ^ pad_[p - 1]) >> 31;
    }

    // The key stream's words are big-endian.
    Bytes RawSonyDecrypt(ByteView data) {
        Bytes plain(data.size());
        for (std::size_t i = 0; i + 4 <= data.size(); i += 4) {
            Store<std::uint32_t>(&plain[i], Load<std::uint32_t>(&data[i], ByteOrder::Big) ^ Next(), ByteOrder::Big);
        }
        return plain;
    }

private:
    std::uint32_t Next() {
        const unsigned p = index_++;
        return pad_[p % 128] = pad_[(p + 1) % 128] ^ pad_[(p + 65) % 128];
    }

    std::array<std::uint32_t, 128> pad_{};
    unsigned index_ = 127;
};

// The key of the samples lies in a block that is enciphered with another.
std::uint32_t ReadSonyKey(ByteReader& in) {
    constexpr int kKeyTable = 200896;
    in.Order = ByteOrder::Big;
    SonyKeyStream outer(ValueAt<std::uint32_t>(in, kKeyTable + 4 * ValueAt<std::uint8_t>(in, kKeyTable) - 1));
    in.Seek(164600);
    return Load<std::uint32_t>(&outer.RawSonyDecrypt(in.View(40))[22], ByteOrder::Little);
}

}  // namespace

void UnpackedBe16LoadRaw(RawContext& context) {
    UnpackedLoadRaw(context, ByteOrder::Big, 0);
}

void UnpackedBeHigh12LoadRaw(RawContext& context) {
    UnpackedLoadRaw(context, ByteOrder::Big, 2);
}

void UnpackedBeLow12LoadRaw(RawContext& context) {
    UnpackedLoadRaw(context, ByteOrder::Big, -2);
}

void UnpackedBeLow10LoadRaw(RawContext& context) {
    UnpackedLoadRaw(context, ByteOrder::Big, -4);
}

void UnpackedLeHigh12LoadRaw(RawContext& context) {
    UnpackedLoadRaw(context, ByteOrder::Little, 2);
}

void NucoreLoadRaw(RawContext& context) {
    const int height = context.VisibleHeight;
    const bool hasFields = context.ModelName.startsWith('B') && context.VisibleWidth == 2598;
    ReadWords(context, {context.VisibleWidth, height}, ByteOrder::Little, [&](int row, int column, int word) {
        context.Store(hasFields ? height - 1 - row / 2 - row % 2 * (height / 2) : row, column, word << 2);
    });
}

void ImaconIxpressLoadRaw(RawContext& context) {
    context.Source.Seek(49384);
    ReadWords(context, {4090, context.VisibleHeight}, ByteOrder::Big, [&](int row, int column, int word) {
        context.Store(context.VisibleHeight - 1 - row, context.VisibleWidth - 1 - column, word);
    });
}

void FujifilmS2ProLoadRaw(RawContext& context) {
    constexpr int kLastRow = 2143;
    context.Source.Skip(141376);
    ReadWords(context, {2944, kLastRow + 1}, ByteOrder::Big, [&](int row, int column, int word) {
        if (column < 2880) context.Store(row + (column + 1) / 2, kLastRow - row + column / 2, word << 2);
    });
    context.DiagonalLayout = kLastRow;
}

void FujifilmS5000LoadRaw(RawContext& context) {
    context.Source.Skip(11824);
    FujifilmDiagonalLoadRaw(context, kFujifilmS5000Rows);
}

void FujifilmS7000LoadRaw(RawContext& context) {
    FujifilmDiagonalLoadRaw(context, kFujifilmS7000Rows);
}

void FujifilmF700LoadRaw(RawContext& context) {
    FujifilmDiagonalLoadRaw(context, kFujifilmF700Rows);
}

// The two samples of a pair have every other bit exchanged, and a key each.
void PhaseOneScrambledLoadRaw(RawContext& context) {
    ByteReader& in = context.Source;
    in.Skip(ValueAt<std::uint32_t>(in, context.SensorOffset + 8) + std::int64_t{296});
    const std::array<int, 2> keys{in.U16(), in.U16()};
    in.Seek(context.SensorOffset + 12 + 2 * context.VisibleTop * context.FrameWidth);

    int first = 0;
    ReadWords(context, {context.FrameWidth, context.VisibleHeight}, ByteOrder::Big, [&](int row, int column, int word) {
        word ^= keys[column % 2];
        if (column % 2 == 0) {
            first = word;
        } else {
            context.Store(row, column - 1 - context.VisibleLeft, (word & 0xAAAA) | (first & 0x5555));
            context.Store(row, column - context.VisibleLeft, (first & 0xAAAA) | (word & 0x5555));
        }
    });
}

void SonyF828LoadRaw(RawContext& context) {
    constexpr int kUsedWidth = 3343;
    SonyKeyStream keyStream(ReadSonyKey(context.Source));
    MaskedFrame frame(context, kUsedWidth);
    context.Source.Seek(862144);
    for (int row = 0; row < context.VisibleHeight; ++row) {
        context.ReportRow(row, context.VisibleHeight);
        const Bytes plain = keyStream.RawSonyDecrypt(context.Source.View(2 * context.FrameWidth));
        ByteReader words(plain, ByteOrder::Big);
        for (int column = 0; column < kUsedWidth; ++column) frame.Store(row, column, words.U16());
    }
    frame.SetBlackLevel();
}

}  // namespace qm::raw

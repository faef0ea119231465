// Tiger, with three passes.
#include "net/hash/hash_algorithms.h"

namespace qm {
namespace {

using Word = std::uint64_t;
using State = std::array<Word, 3>;
using Message = std::array<Word, 8>;
using Boxes = std::array<std::array<Word, 256>, 4>;

constexpr State kInitialState{0x0123456789ABCDEF, 0xFEDCBA9876543210, 0xF096A5B4C3B2E187};

std::size_t ByteOf(Word word, int place) {
    return word >> 8 * place & 0xFF;
}

void KeySchedule(Message& x) {
    x[0] -= x[7] ^ 0xA5A5A5A5A5A5A5A5;
    x[1] ^= x[0];
    x[2] += x[1];
    x[3] -= x[2] ^ (~x[1] << 19);
    x[4] ^= x[3];
    x[5] += x[4];
    x[6] -= x[5] ^ (~x[4] >> 23);
    x[7] ^= x[6];
    x[0] += x[7];
    x[1] -= x[0] ^ (~x[7] << 19);
    x[2] ^= x[1];
    x[3] += x[2];
    x[4] -= x[3] ^ (~x[2] >> 23);
    x[5] ^= x[4];
    x[6] += x[5];
    x[7] -= x[6] ^ 0x0123456789ABCDEF;
}

State CompressWith(const Boxes& boxes, const State& state, ByteView block) {
    Message message;
    std::memcpy(message.data(), block.data(), sizeof message);
    State v = state;
    for (const Word multiplier : {5, 7, 9}) {
        for (const Word x : message) {
            auto [a, b, c] = v;
            c ^= x;
            a -= boxes[0][ByteOf(c, 0)] ^ boxes[1][ByteOf(c, 2)] ^ boxes[2][ByteOf(c, 4)] ^ boxes[3][ByteOf(c, 6)];
            b += boxes[3][ByteOf(c, 1)] ^ boxes[2][ByteOf(c, 3)] ^ boxes[1][ByteOf(c, 5)] ^ boxes[0][ByteOf(c, 7)];
            v = {b * multiplier, c, a};
        }
        KeySchedule(message);
    }
    return {v[0] ^ state[0], v[1] - state[1], v[2] + state[2]};
}

// Exchanges each byte of box[row] with the byte in the same column of the row that `dice` names there.
void ShuffleRow(std::array<Word, 256>& box, int row, Word dice) {
    for (int column = 0; column < 8; ++column) {
        Word& other = box[ByteOf(dice, column)];
        const Word difference = (box[row] ^ other) & Word{0xFF} << 8 * column;
        box[row] ^= difference;
        other ^= difference;
    }
}

// The substitution boxes are defined as five shuffles of the identity, driven by hashing the paper's title over and
// over with the boxes as they then stand.
Boxes MakeBoxes() {
    const ByteView title = AsBytes("Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham");
    Boxes boxes;
    for (auto& box : boxes) {
        for (Word row = 0; row < 256; ++row) box[row] = row * 0x0101010101010101;
    }
    State state = kInitialState;
    for (int step = 0; step < 5 * 256 * 4; ++step) {
        if (step % 3 == 0) state = CompressWith(boxes, state, title);
        ShuffleRow(boxes[step % 4], step / 4 % 256, state[step % 3]);
    }
    return boxes;
}

class THashAlgTigerEngine : public THashAlgEngine {
public:
    THashAlgTigerEngine() : THashAlgEngine(sizeof(Message)) {}

    DigestArray Finish() override {
        PadWithLength(ByteOrder::Little, 0x01);
        return StoreWords(state_, ByteOrder::Little);
    }

private:
    void ResetState() override { state_ = kInitialState; }

    void Compress(ByteView block) override {
        static const Boxes kBoxes = MakeBoxes();
        state_ = CompressWith(kBoxes, state_, block);
    }

    State state_{};
};

}  // namespace

THashAlgTiger::THashAlgTiger() : EngineHashAlg({"Tiger", 192, 512}, std::make_unique<THashAlgTigerEngine>()) {}

}  // namespace qm

// MD4 (RFC 1320) and MD5 (RFC 1321), which differ in their steps alone.
#include <bit>
#include <cmath>

#include "net/hash/hash_algorithms.h"
#include "net/hash/hash_constants.h"

namespace qm {
namespace {

using namespace hashing;
using Word = std::uint32_t;
using State = std::array<Word, 4>;
using Message = std::array<Word, 16>;

// A step answers the new value of `a`; then the four words move round by one.
template <int kSteps, Word (*Step)(int index, const State&, const Message&)>
class FourWordEngine : public THashAlgEngine {
public:
    FourWordEngine() : THashAlgEngine(64) {}

    DigestArray Finish() override {
        PadWithLength(ByteOrder::Little);
        return StoreWords(state_, ByteOrder::Little);
    }

private:
    void ResetState() override { std::copy_n(kCountingWords.begin(), state_.size(), state_.begin()); }

    void Compress(ByteView block) override {
        const auto message = LoadWords<Word, 16>(block, ByteOrder::Little);
        State v = state_;
        for (int i = 0; i < kSteps; ++i) v = {v[3], Step(i, v, message), v[1], v[2]};
        AddWords(state_, v);
    }

    State state_{};
};

Word Md4Step(int index, const State& state, const Message& message) {
    static const std::array<Word, 3> kConstants{0, RootConstant(2, 2), RootConstant(3, 2)};
    static constexpr int kShifts[3][4] = {{3, 7, 11, 19}, {3, 5, 9, 13}, {3, 9, 11, 15}};
    static constexpr int kBitsReversed[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};

    const auto [a, b, c, d] = state;
    const int round = index / 16;
    const int i = index % 16;
    Word sum = a + kConstants[round];
    switch (round) {
        case 0: sum += Choose(b, c, d) + message[i]; break;
        case 1: sum += Majority(b, c, d) + message[i % 4 * 4 + i / 4]; break;
        default: sum += (b ^ c ^ d) + message[kBitsReversed[i]]; break;
    }
    return std::rotl(sum, kShifts[round][i % 4]);
}

std::array<Word, 64> MakeSines() {
    std::array<Word, 64> sines;
    for (int i = 0; i < 64; ++i) sines[i] = static_cast<Word>(std::ldexp(std::abs(std::sin(i + 1.0)), 32));
    return sines;
}

Word Md5Step(int i, const State& state, const Message& message) {
    static const std::array<Word, 64> kSines = MakeSines();
    static constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

    const auto [a, b, c, d] = state;
    const int round = i / 16;
    Word sum = a + kSines[i];
    switch (round) {
        case 0: sum += Choose(b, c, d) + message[i]; break;
        case 1: sum += Choose(d, b, c) + message[(5 * i + 1) % 16]; break;
        case 2: sum += (b ^ c ^ d) + message[(3 * i + 5) % 16]; break;
        default: sum += (c ^ (b | ~d)) + message[7 * i % 16]; break;
    }
    return b + std::rotl(sum, kShifts[round][i % 4]);
}

using THashAlgMD4Engine = FourWordEngine<48, Md4Step>;
using THashAlgMD5Engine = FourWordEngine<64, Md5Step>;

}  // namespace

THashAlgMD4::THashAlgMD4() : EngineHashAlg({"MD4", 128, 512}, std::make_unique<THashAlgMD4Engine>()) {}

THashAlgMD5::THashAlgMD5() : EngineHashAlg({"MD5", 128, 512}, std::make_unique<THashAlgMD5Engine>()) {}

}  // namespace qm

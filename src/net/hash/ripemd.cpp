// RIPEMD-128, -160, -256 and -320. Two lines of four or five words run side by side over each block; the short digests
// merge them afterwards, and the double-length ones keep both and trade a word after every round.
#include <bit>

#include "net/hash/hash_algorithms.h"
#include "net/hash/hash_constants.h"

namespace qm {
namespace {

using namespace hashing;
using Word = std::uint32_t;
using Line = std::array<Word, 5>;  // a line of four words leaves the last unused
using WordOrder = std::array<int, 16>;

constexpr Line kSecondCountingWords{0x76543210, 0xFEDCBA98, 0x89ABCDEF, 0x01234567, 0x3C2D1E0F};

// Takes one round's order of the message words to the next round's.
constexpr WordOrder kRho{7, 4, 13, 1, 10, 6, 15, 3, 12, 0, 9, 5, 2, 14, 11, 8};

// By round and message word.
constexpr int kShifts[5][16] = {
    {11, 14, 15, 12, 5, 8, 7, 9, 11, 13, 14, 15, 6, 7, 9, 8}, {12, 13, 11, 15, 6, 9, 9, 7, 12, 15, 11, 13, 7, 8, 7, 7},
    {13, 15, 14, 11, 7, 7, 6, 8, 13, 14, 13, 12, 5, 5, 6, 9}, {14, 11, 12, 14, 8, 6, 5, 5, 15, 12, 15, 14, 9, 9, 8, 6},
    {15, 12, 13, 13, 9, 5, 8, 6, 14, 11, 12, 11, 8, 6, 5, 5},
};

Word Mix(int function, Word x, Word y, Word z) {
    switch (function) {
        case 0: return x ^ y ^ z;
        case 1: return Choose(x, y, z);
        case 2: return (x | ~y) ^ z;
        case 3: return Choose(z, x, y);
        default: return x ^ (y | ~z);
    }
}

class THashAlgRIPEMDEngine : public THashAlgEngine {
public:
    explicit THashAlgRIPEMDEngine(int hashLength)
        : THashAlgEngine(64), width_(hashLength % 128 == 0 ? 4 : 5), isDouble_(hashLength >= 256) {}

    DigestArray Finish() override {
        PadWithLength(ByteOrder::Little);
        std::array<Word, 10> words{};
        std::ranges::copy(left_, words.begin());
        std::ranges::copy(right_, words.begin() + width_);
        return StoreWords(words, ByteOrder::Little);
    }

private:
    void ResetState() override {
        left_ = kCountingWords;
        right_ = kSecondCountingWords;
    }

    void Step(Line& line, int function, Word addend, int shift) const {
        const auto [a, b, c, d, e] = line;
        const Word t = std::rotl(a + Mix(function, b, c, d) + addend, shift);
        line = width_ == 4 ? Line{d, t, b, c, 0} : Line{e, t + e, b, std::rotl(c, 10), d};
    }

    void Compress(ByteView block) override {
        static const Line kLeft{0, RootConstant(2, 2), RootConstant(3, 2), RootConstant(5, 2), RootConstant(7, 2)};
        static const Line kRight{RootConstant(2, 3), RootConstant(3, 3), RootConstant(5, 3), RootConstant(7, 3), 0};
        static constexpr int kTradedOfFive[] = {1, 3, 0, 2, 4};

        const auto message = LoadWords<Word, 16>(block, ByteOrder::Little);
        Line left = left_;
        Line right = isDouble_ ? right_ : left_;
        WordOrder order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        for (int round = 0; round < width_; ++round) {
            const int roundsLeft = width_ - 1 - round;
            const Word rightConstant = roundsLeft == 0 ? 0 : kRight[round];
            for (int i = 0; i < 16; ++i) {
                const int l = order[i];
                const int r = order[(9 * i + 5) % 16];
                Step(left, round, message[l] + kLeft[round], kShifts[round][l]);
                Step(right, roundsLeft, message[r] + rightConstant, kShifts[round][r]);
            }
            for (int& index : order) index = kRho[index];
            const int traded = width_ == 4 ? round : kTradedOfFive[round];
            if (isDouble_) std::swap(left[traded], right[traded]);
        }
        Chain(left, right);
    }

    void Chain(const Line& left, const Line& right) {
        if (isDouble_) {
            AddWords(left_, left);
            AddWords(right_, right);
            return;
        }
        const Line old = left_;
        for (int i = 0; i < width_; ++i) {
            left_[i] = old[(i + 1) % width_] + left[(i + 2) % width_] + right[(i + 3) % width_];
        }
    }

    int width_;  // the words of a line, and the number of rounds
    bool isDouble_;
    Line left_{};
    Line right_{};
};

}  // namespace

THashAlgRIPEMD::THashAlgRIPEMD(const char* title, int hashLength)
    : EngineHashAlg({title, hashLength, 512}, std::make_unique<THashAlgRIPEMDEngine>(hashLength)) {}

}  // namespace qm

#include "net/cipher/rc6.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace qm {
namespace {

using Word = std::uint32_t;
using Block = std::array<Word, 4>;

constexpr int kKeySize = 64;
constexpr Word kP32 = 0xB7E15163;  // from e
constexpr Word kQ32 = 0x9E3779B9;  // from the golden ratio

constexpr Word RotateLeft32(Word value, Word count) {
    return std::rotl(value, static_cast<int>(count % 32));
}
constexpr Word RotateRight32(Word value, Word count) {
    return std::rotr(value, static_cast<int>(count % 32));
}
constexpr Word Scramble(Word value) {
    return RotateLeft32(value * (2 * value + 1), 5);
}

template <typename Words>
Words LoadWords(ByteView bytes) {
    Words words;
    std::memcpy(words.data(), bytes.data(), sizeof words);
    return words;
}

}  // namespace

TRC6::TRC6() : TCryptography("RC6", sizeof(Block), kKeySize) {}

void TRC6::KeySchedule(ByteView key) {
    auto keyWords = LoadWords<std::array<Word, kKeySize / 4>>(key);
    for (Word i = 0; i < roundKeys_.size(); ++i) roundKeys_[i] = kP32 + i * kQ32;

    Word a = 0;
    Word b = 0;
    for (std::size_t step = 0; step < 3 * roundKeys_.size(); ++step) {
        Word& roundKey = roundKeys_[step % roundKeys_.size()];
        Word& keyWord = keyWords[step % keyWords.size()];
        a = roundKey = RotateLeft32(roundKey + a + b, 3);
        b = keyWord = RotateLeft32(keyWord + a + b, a + b);
    }
}

void TRC6::EncryptBlock(ByteSpan block) const {
    auto words = LoadWords<Block>(block);
    auto& [a, b, c, d] = words;
    b += roundKeys_[0];
    d += roundKeys_[1];
    for (int i = 1; i <= kRounds; ++i) {
        const Word t = Scramble(b);
        const Word u = Scramble(d);
        a = RotateLeft32(a ^ t, u) + roundKeys_[2 * i];
        c = RotateLeft32(c ^ u, t) + roundKeys_[2 * i + 1];
        words = {b, c, d, a};
    }
    a += roundKeys_[2 * kRounds + 2];
    c += roundKeys_[2 * kRounds + 3];
    std::memcpy(block.data(), words.data(), sizeof words);
}

void TRC6::DecryptBlock(ByteSpan block) const {
    auto words = LoadWords<Block>(block);
    auto& [a, b, c, d] = words;
    c -= roundKeys_[2 * kRounds + 3];
    a -= roundKeys_[2 * kRounds + 2];
    for (int i = kRounds; i >= 1; --i) {
        words = {d, a, b, c};
        const Word t = Scramble(b);
        const Word u = Scramble(d);
        c = RotateRight32(c - roundKeys_[2 * i + 1], t) ^ u;
        a = RotateRight32(a - roundKeys_[2 * i], u) ^ t;
    }
    d -= roundKeys_[1];
    b -= roundKeys_[0];
    std::memcpy(block.data(), words.data(), sizeof words);
}

}  // namespace qm

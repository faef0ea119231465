// The frame that all digest algorithms share: cutting a message into blocks, and padding the last.
#pragma once

#include <array>
#include <cstddef>

#include "net/hash/hash_value.h"
#include "platform/bytes.h"

namespace qm {

// An engine supplies the chaining state and the compression function.
class THashAlgEngine {
public:
    virtual ~THashAlgEngine() = default;

    // Forgets the message so far.
    void Reset();
    void Update(ByteView data);
    // The whole final state, of which an algorithm may use only the beginning.
    virtual DigestArray Finish() = 0;

protected:
    explicit THashAlgEngine(std::size_t blockSize) : blockSize_(blockSize) {}

    virtual void ResetState() = 0;
    virtual void Compress(ByteView block) = 0;

    std::uint64_t MessageSize() const { return messageSize_; }
    std::size_t BufferedSize() const { return messageSize_ % blockSize_; }
    void Append(std::size_t count, std::uint8_t value);
    // The marker, zeros, and the message's length in bits in the last eighth of a block.
    void PadWithLength(ByteOrder order, std::uint8_t marker = 0x80);

    template <typename Word, std::size_t N>
    static std::array<Word, N> LoadWords(ByteView block, ByteOrder order) {
        std::array<Word, N> words{};
        for (std::size_t i = 0; i < block.size() / sizeof(Word); ++i) {
            words[i] = Load<Word>(&block[i * sizeof(Word)], order);
        }
        return words;
    }

    template <typename Word, std::size_t N>
    static DigestArray StoreWords(const std::array<Word, N>& words, ByteOrder order) {
        DigestArray bytes{};
        for (std::size_t i = 0; i < N; ++i) Store<Word>(&bytes[i * sizeof(Word)], words[i], order);
        return bytes;
    }

    template <typename Word, std::size_t N>
    static void AddWords(std::array<Word, N>& sums, const std::array<Word, N>& words) {
        for (std::size_t i = 0; i < N; ++i) sums[i] += words[i];
    }

private:
    std::size_t blockSize_;
    std::uint64_t messageSize_ = 0;
    std::array<std::uint8_t, 128> buffer_{};
};

namespace hashing {

// The initial value that MD4 handed down to MD5, SHA and RIPEMD.
inline constexpr std::array<std::uint32_t, 5> kCountingWords{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476,
                                                             0xC3D2E1F0};

// Bit by bit: y where x is set, else z.
template <typename Word>
constexpr Word Choose(Word x, Word y, Word z) {
    return (x & y) | (~x & z);
}

template <typename Word>
constexpr Word Majority(Word x, Word y, Word z) {
    return (x & y) | (x & z) | (y & z);
}

}  // namespace hashing
}  // namespace qm

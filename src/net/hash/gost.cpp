// GOST R 34.11-94 (RFC 5831), over the block cipher GOST 28147-89.
#include <bit>

#include "net/hash/hash_algorithms.h"

namespace qm {
namespace {

// A number of 256 bits, lowest word first.
using Block = std::array<std::uint64_t, 4>;
using Key = std::array<std::uint32_t, 8>;

constexpr std::uint32_t kSubstitutionBoxes[8][16] = {
    {4, 10, 9, 2, 13, 8, 0, 14, 6, 11, 1, 12, 7, 15, 5, 3}, {14, 11, 4, 12, 6, 13, 15, 10, 2, 3, 8, 1, 0, 7, 5, 9},
    {5, 8, 1, 13, 10, 3, 4, 2, 14, 15, 12, 7, 6, 0, 9, 11}, {7, 13, 10, 1, 0, 8, 9, 15, 14, 4, 6, 12, 11, 2, 5, 3},
    {6, 12, 7, 1, 5, 15, 13, 8, 4, 10, 9, 14, 0, 3, 11, 2}, {4, 11, 10, 0, 7, 2, 1, 13, 3, 6, 8, 5, 9, 12, 15, 14},
    {13, 11, 4, 1, 3, 15, 5, 9, 0, 10, 14, 7, 6, 8, 2, 12}, {1, 15, 13, 0, 5, 7, 10, 4, 9, 2, 3, 14, 6, 11, 8, 12},
};

constexpr Block kThirdKeyConstant{0xFF00FF00FF00FF00, 0x00FF00FF00FF00FF, 0xFF0000FF00FFFF00, 0xFF00FFFF000000FF};

// For each byte of a word: its two substitutions, followed by the round function's rotation.
constexpr auto kRoundTables = [] {
    std::array<std::array<std::uint32_t, 256>, 4> tables{};
    for (int place = 0; place < 4; ++place) {
        for (int byte = 0; byte < 256; ++byte) {
            const auto pair =
                kSubstitutionBoxes[2 * place + 1][byte >> 4] << 4 | kSubstitutionBoxes[2 * place][byte & 15];
            tables[place][byte] = std::rotl(pair, 8 * place + 11);
        }
    }
    return tables;
}();

std::uint64_t Encrypt(const Key& key, std::uint64_t text) {
    auto low = static_cast<std::uint32_t>(text);
    auto high = static_cast<std::uint32_t>(text >> 32);
    for (int round = 0; round < 32; ++round) {
        const std::uint32_t x = low + key[round < 24 ? round % 8 : 31 - round];
        for (int place = 0; place < 4; ++place) high ^= kRoundTables[place][x >> 8 * place & 0xFF];
        std::swap(low, high);
    }
    return std::uint64_t{low} << 32 | high;
}

Block Xor(const Block& a, const Block& b) {
    return {a[0] ^ b[0], a[1] ^ b[1], a[2] ^ b[2], a[3] ^ b[3]};
}

// A, P and Psi are the standard's names for its three transformations.
Block A(const Block& y) {
    return {y[1], y[2], y[3], y[0] ^ y[1]};
}

Key P(const Block& y) {
    Key key{};
    for (int k = 0; k < 8; ++k) {
        for (int i = 0; i < 4; ++i) key[k] |= static_cast<std::uint32_t>(y[i] >> 8 * k & 0xFF) << 8 * i;
    }
    return key;
}

Block Psi(Block y, int times) {
    for (int i = 0; i < times; ++i) {
        const std::uint64_t feedback = y[0] ^ y[0] >> 16 ^ y[0] >> 32 ^ y[0] >> 48 ^ y[3] ^ y[3] >> 48;
        y = {y[0] >> 16 | y[1] << 48, y[1] >> 16 | y[2] << 48, y[2] >> 16 | y[3] << 48, y[3] >> 16 | feedback << 48};
    }
    return y;
}

Block Step(const Block& hash, const Block& message) {
    Block u = hash;
    Block v = message;
    Block enciphered;
    for (int i = 0; i < 4; ++i) {
        enciphered[i] = Encrypt(P(Xor(u, v)), hash[i]);
        u = i == 1 ? Xor(A(u), kThirdKeyConstant) : A(u);
        v = A(A(v));
    }
    return Psi(Xor(hash, Psi(Xor(message, Psi(enciphered, 12)), 1)), 61);
}

void Add(Block& sum, const Block& addend) {
    bool carry = false;
    for (int i = 0; i < 4; ++i) {
        sum[i] += addend[i] + carry;
        carry = carry ? sum[i] <= addend[i] : sum[i] < addend[i];
    }
}

class THashAlgGOSTEngine : public THashAlgEngine {
public:
    THashAlgGOSTEngine() : THashAlgEngine(sizeof(Block)) {}

    DigestArray Finish() override {
        const Block bitCount{MessageSize() << 3, MessageSize() >> 61};
        if (BufferedSize() != 0) Append(sizeof(Block) - BufferedSize(), 0);
        return StoreWords(Step(Step(hash_, bitCount), checksum_), ByteOrder::Little);
    }

private:
    void ResetState() override { hash_ = checksum_ = {}; }

    void Compress(ByteView block) override {
        const Block message = LoadWords<std::uint64_t, 4>(block, ByteOrder::Little);
        hash_ = Step(hash_, message);
        Add(checksum_, message);
    }

    Block hash_{};
    Block checksum_{};
};

}  // namespace

THashAlgGOST::THashAlgGOST()
    : EngineHashAlg({"GOST R 34.11-94", 256, 256, 8}, std::make_unique<THashAlgGOSTEngine>()) {}

}  // namespace qm

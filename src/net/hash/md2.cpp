// MD2 (RFC 1319).
#include <numeric>

#include "net/hash/hash_algorithms.h"
#include "net/hash/hash_constants.h"

namespace qm {
namespace {

using Permutation = std::array<std::uint8_t, 256>;

// The substitution table is a shuffle whose dice are the digits of pi.
Permutation MakeSubstitution() {
    const std::vector<int> digits = hashing::DigitsOfPi(730);
    auto digit = digits.begin();
    const auto drawBelow = [&](int limit) {
        for (;;) {
            int value = 0;
            int range = 1;
            for (; range < limit; range *= 10) value = value * 10 + *digit++;
            if (value < range - range % limit) return value % limit;
        }
    };
    Permutation table;
    std::iota(table.begin(), table.end(), 0);
    for (int size = 2; size <= 256; ++size) std::swap(table[drawBelow(size)], table[size - 1]);
    return table;
}

class THashAlgMD2Engine : public THashAlgEngine {
public:
    THashAlgMD2Engine() : THashAlgEngine(kBlockSize) {}

    DigestArray Finish() override {
        const auto missing = static_cast<std::uint8_t>(kBlockSize - BufferedSize());
        Append(missing, missing);
        Compress(Block(checksum_));
        return StoreWords(state_, ByteOrder::Little);
    }

private:
    static constexpr std::size_t kBlockSize = 16;
    using Block = std::array<std::uint8_t, kBlockSize>;

    void ResetState() override { state_ = checksum_ = {}; }

    void Compress(ByteView block) override {
        static const Permutation kSubstitution = MakeSubstitution();
        std::array<std::uint8_t, 3 * kBlockSize> x;
        std::uint8_t last = checksum_.back();
        for (std::size_t i = 0; i < kBlockSize; ++i) {
            x[i] = state_[i];
            x[i + kBlockSize] = block[i];
            x[i + 2 * kBlockSize] = state_[i] ^ block[i];
            last = checksum_[i] ^= kSubstitution[block[i] ^ last];
        }
        std::uint8_t t = 0;
        for (std::uint8_t round = 0; round < 18; ++round) {
            for (std::uint8_t& byte : x) t = byte ^= kSubstitution[t];
            t += round;
        }
        std::copy_n(x.begin(), kBlockSize, state_.begin());
    }

    Block state_{};
    Block checksum_{};
};

}  // namespace

THashAlgMD2::THashAlgMD2() : EngineHashAlg({"MD2", 128, 128}, std::make_unique<THashAlgMD2Engine>()) {}

}  // namespace qm

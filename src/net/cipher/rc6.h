// RC6-32/20/64: 32-bit words, 20 rounds and a key of 64 bytes (Rivest, Robshaw, Sidney and Yin, 1998).
#pragma once

#include <array>
#include <cstdint>

#include "net/cipher/cryptography.h"

namespace qm {

class TRC6 final : public TCryptography {
public:
    TRC6();

private:
    static constexpr int kRounds = 20;

    void KeySchedule(ByteView key) override;
    void EncryptBlock(ByteSpan block) const override;
    void DecryptBlock(ByteSpan block) const override;

    std::array<std::uint32_t, 2 * kRounds + 4> roundKeys_{};
};

}  // namespace qm

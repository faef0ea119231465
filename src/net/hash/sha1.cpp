// SHA (FIPS 180) and SHA-1 (FIPS 180-1), which added one rotation to it.
#include <bit>

#include "net/hash/hash_algorithms.h"
#include "net/hash/hash_constants.h"

namespace qm {
namespace {

using namespace hashing;
using Word = std::uint32_t;

Word Mix(int round, Word b, Word c, Word d) {
    if (round == 0) return Choose(b, c, d);
    return round == 2 ? Majority(b, c, d) : b ^ c ^ d;
}

template <int kScheduleRotation>
class FiveWordEngine : public THashAlgEngine {
public:
    FiveWordEngine() : THashAlgEngine(64) {}

    DigestArray Finish() override {
        PadWithLength(ByteOrder::Big);
        return StoreWords(state_, ByteOrder::Big);
    }

private:
    void ResetState() override { state_ = kCountingWords; }

    void Compress(ByteView block) override {
        static const std::array kConstants{RootConstant(2, 2), RootConstant(3, 2), RootConstant(5, 2),
                                           RootConstant(10, 2)};
        auto w = LoadWords<Word, 80>(block, ByteOrder::Big);
        for (int t = 16; t < 80; ++t) w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], kScheduleRotation);

        auto v = state_;
        for (int t = 0; t < 80; ++t) {
            const auto [a, b, c, d, e] = v;
            v = {std::rotl(a, 5) + Mix(t / 20, b, c, d) + e + w[t] + kConstants[t / 20], a, std::rotl(b, 30), c, d};
        }
        AddWords(state_, v);
        explicit_bzero(w.data(), sizeof w);
    }

    std::array<Word, 5> state_{};
};

using THashAlgSHAEngine = FiveWordEngine<0>;
using THashAlgSHA1Engine = FiveWordEngine<1>;

}  // namespace

THashAlgSHA::THashAlgSHA() : EngineHashAlg({"SHA", 160, 512, 8}, std::make_unique<THashAlgSHAEngine>()) {}

THashAlgSHA1::THashAlgSHA1() : EngineHashAlg({"SHA-1", 160, 512, 8}, std::make_unique<THashAlgSHA1Engine>()) {}

}  // namespace qm

// SHA-256, SHA-384 and SHA-512 (FIPS 180-2): one algorithm on words of two sizes.
#include <bit>

#include "net/hash/hash_algorithms.h"
#include "net/hash/hash_constants.h"

namespace qm {
namespace {

using namespace hashing;
using Amounts = std::array<int, 3>;

struct NarrowWords {
    using Word = std::uint32_t;
    static constexpr int kRounds = 64;
    static constexpr Amounts kSum0{2, 13, 22}, kSum1{6, 11, 25}, kSigma0{7, 18, 3}, kSigma1{17, 19, 10};
};

struct WideWords {
    using Word = std::uint64_t;
    static constexpr int kRounds = 80;
    static constexpr Amounts kSum0{28, 34, 39}, kSum1{14, 18, 41}, kSigma0{1, 8, 7}, kSigma1{19, 61, 6};
};

auto Sum(auto x, const Amounts& n) {
    return std::rotr(x, n[0]) ^ std::rotr(x, n[1]) ^ std::rotr(x, n[2]);
}

auto Sigma(auto x, const Amounts& n) {
    return std::rotr(x, n[0]) ^ std::rotr(x, n[1]) ^ (x >> n[2]);
}

// The first bits after the point of the roots of N consecutive primes.
template <typename Word, int N>
std::array<Word, N> RootsOfPrimes(int degree, int skipped = 0) {
    const auto primes = FirstPrimes(skipped + N);
    std::array<Word, N> words;
    for (int i = 0; i < N; ++i) words[i] = static_cast<Word>(ScaledRoot(primes[skipped + i], degree, 8 * sizeof(Word)));
    return words;
}

template <typename Words, int kSkippedPrimes = 0>
class EightWordEngine : public THashAlgEngine {
public:
    EightWordEngine() : THashAlgEngine(16 * sizeof(Word)) {}

    DigestArray Finish() override {
        PadWithLength(ByteOrder::Big);
        return StoreWords(state_, ByteOrder::Big);
    }

private:
    using Word = typename Words::Word;

    void ResetState() override {
        static const auto kInitialState = RootsOfPrimes<Word, 8>(2, kSkippedPrimes);
        state_ = kInitialState;
    }

    void Compress(ByteView block) override {
        static const auto kConstants = RootsOfPrimes<Word, Words::kRounds>(3);
        auto w = LoadWords<Word, Words::kRounds>(block, ByteOrder::Big);
        for (int t = 16; t < Words::kRounds; ++t) {
            w[t] = Sigma(w[t - 2], Words::kSigma1) + w[t - 7] + Sigma(w[t - 15], Words::kSigma0) + w[t - 16];
        }

        auto v = state_;
        for (int t = 0; t < Words::kRounds; ++t) {
            const auto [a, b, c, d, e, f, g, h] = v;
            const Word t1 = h + Sum(e, Words::kSum1) + Choose(e, f, g) + kConstants[t] + w[t];
            const Word t2 = Sum(a, Words::kSum0) + Majority(a, b, c);
            v = {t1 + t2, a, b, c, d + t1, e, f, g};
        }
        AddWords(state_, v);
        explicit_bzero(w.data(), sizeof w);
    }

    std::array<Word, 8> state_{};
};

using THashAlgSHA256Engine = EightWordEngine<NarrowWords>;
using THashAlgSHA384Engine = EightWordEngine<WideWords, 8>;
using THashAlgSHA512Engine = EightWordEngine<WideWords>;

}  // namespace

THashAlgSHA256::THashAlgSHA256() : EngineHashAlg({"SHA-256", 256, 512, 8}, std::make_unique<THashAlgSHA256Engine>()) {}

THashAlgSHA384::THashAlgSHA384()
    : EngineHashAlg({"SHA-384", 384, 1024, 16}, std::make_unique<THashAlgSHA384Engine>()) {}

THashAlgSHA512::THashAlgSHA512()
    : EngineHashAlg({"SHA-512", 512, 1024, 16}, std::make_unique<THashAlgSHA512Engine>()) {}

}  // namespace qm

// The separable filters' inner loop against its definition, on every instruction set that the processor has: widths
// around each vector width, weights at the limit of 16 bits, sums just short of 2^24 and just past it, and divisors
// that are and are not powers of two.
#include "imagecore/filter/weighted_sum.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <vector>

#include "imagecore/library/instruction_set.h"
#include "platform/scoped.h"

namespace qm {
namespace {

std::vector<std::uint8_t> Expected(std::span<const WeightedRun> runs, int bias, std::int64_t divisor, int width) {
    std::vector<std::uint8_t> expected(width);
    for (int i = 0; i < width; ++i) {
        std::int64_t sum = bias;
        for (const WeightedRun& run : runs) sum += std::int64_t{run.Weight} * run.Samples[i];
        expected[i] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(sum / divisor, 0, 255));
    }
    return expected;
}

struct Weights {
    std::vector<int> Values;
    int Bias;
    std::int64_t Divisor;
};

TEST(WeightedSum, EveryInstructionSetGivesTheDefinedBytes) {
    const InstructionSet limit = IEInstructionSetLimit.load();
    const ScopeExit restore([=] { IEInstructionSetLimit = limit; });
    // 2 * 32767 * 255 + 66045 is one short of 2^24, the largest sum that the vector loops take; one more leaves them.
    const Weights sets[] = {
        {{1}, 0, 1},
        {{32767, 32767}, 66045 - 1, 65536},
        {{32767, 32767}, 66045 - 1, 65535},
        {{32767, 32767}, 66045, 3},
        {{-32767, 32767, -32767}, -100, 255},
        {{32767, -32768}, 0, 1},
        {{32768, 1}, 0, 128},
        {{5, -3, 7, 11, -2, 1, 9}, 4, 16},
        {{120, 255, 300, 255, 120}, 525, 1050},
        {{1000, -1000, 70}, 12345, (1 << 24) - 1},
        {{1, 1, 1, 1}, 2, 1 << 24},
    };
    std::minstd_rand random(5);
    std::vector<int> widths;
    for (int width = 1; width <= 200; ++width) widths.push_back(width);
    for (int width = 255; width <= 260; ++width) widths.push_back(width);
    for (const Weights& set : sets) {
        std::vector<std::vector<std::uint8_t>> samples(set.Values.size(), std::vector<std::uint8_t>(260));
        for (auto& run : samples) {
            // Extremes beside noise, so that the largest sums are reached.
            std::ranges::generate(run, [&] {
                const unsigned value = random() % 4;
                return static_cast<std::uint8_t>(value == 0 ? 0 : value == 1 ? 255 : random());
            });
        }
        std::vector<WeightedRun> runs;
        for (std::size_t r = 0; r < samples.size(); ++r) runs.push_back({samples[r].data(), set.Values[r]});
        for (const int width : widths) {
            const std::vector<std::uint8_t> expected = Expected(runs, set.Bias, set.Divisor, width);
            for (const InstructionSet instructions :
                 {InstructionSet::Plain, InstructionSet::Avx2, InstructionSet::Avx512}) {
                IEInstructionSetLimit = instructions;
                std::vector<std::uint8_t> found(width);
                WeightedSum(runs, set.Bias, set.Divisor, found);
                ASSERT_EQ(found, expected) << runs.size() << " runs, divisor " << set.Divisor << ", width " << width
                                           << ", instruction set " << static_cast<int>(instructions);
            }
        }
    }
}

}  // namespace
}  // namespace qm

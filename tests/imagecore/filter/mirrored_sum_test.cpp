// The blur's inner loop against its definition, on every instruction set that the processor has, for lengths around
// each vector width and for both an even and an odd number of distances.
#include "imagecore/filter/mirrored_sum.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <vector>

#include "imagecore/library/instruction_set.h"
#include "platform/scoped.h"

namespace qm {
namespace {

struct Case {
    int Distances;
    int Length;
    int LargestWeight;
};

std::vector<std::uint8_t> Expected(const MirroredRuns& runs, int length) {
    std::vector<std::uint8_t> expected(length);
    for (int i = 0; i < length; ++i) {
        std::int64_t sum = kMirroredUnit / 2 + std::int64_t{runs.Weights[0]} * runs.Before[0][i];
        for (std::size_t d = 1; d < runs.Weights.size(); ++d) {
            sum += std::int64_t{runs.Weights[d]} * (runs.Before[d][i] + runs.After[d][i]);
        }
        expected[i] = static_cast<std::uint8_t>(std::min<std::int64_t>(sum / kMirroredUnit, 255));
    }
    return expected;
}

TEST(MirroredSum, EveryInstructionSetGivesTheDefinedBytes) {
    const InstructionSet limit = IEInstructionSetLimit.load();
    const ScopeExit restore([=] { IEInstructionSetLimit = limit; });
    // 32767 is the largest weight of the vector loops; with it the sums pass 255 and must be limited.
    const Case cases[] = {{1, 1, 40000},   {2, 31, 30000}, {5, 32, 20000},  {5, 33, 32767},   {22, 63, 6000},
                          {22, 64, 32767}, {23, 65, 5000}, {12, 129, 9000}, {101, 300, 1500}, {4, 7, 65536}};
    std::minstd_rand random(7);
    for (const Case& test : cases) {
        // Each distance reads its own run, so that a sample taken from the wrong one shows.
        std::vector<std::vector<std::uint8_t>> samples(2 * test.Distances, std::vector<std::uint8_t>(test.Length));
        for (auto& run : samples) std::ranges::generate(run, [&] { return static_cast<std::uint8_t>(random()); });
        std::vector<const std::uint8_t*> before;
        std::vector<const std::uint8_t*> after;
        std::vector<int> weights;
        for (int d = 0; d < test.Distances; ++d) {
            before.push_back(samples[2 * d].data());
            after.push_back(samples[2 * d + 1].data());
            weights.push_back(static_cast<int>(random() % (test.LargestWeight + 1)));
        }
        weights.back() = test.LargestWeight;
        const MirroredRuns runs{before, after, weights};
        const std::vector<std::uint8_t> expected = Expected(runs, test.Length);
        for (const InstructionSet instructions :
             {InstructionSet::Plain, InstructionSet::Avx2, InstructionSet::Avx512}) {
            IEInstructionSetLimit = instructions;
            std::vector<std::uint8_t> found(test.Length);
            MirroredSum(runs, found);
            EXPECT_EQ(found, expected) << test.Distances << " distances over " << test.Length
                                       << " bytes, instruction set " << static_cast<int>(instructions);
        }
    }
}

}  // namespace
}  // namespace qm

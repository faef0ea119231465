// The one place that decides which vector instructions the pixel kernels use. Every kernel has a plain loop as well,
// and all of its paths give the same bytes, so the choice is one of speed alone.
#pragma once

#include <atomic>
#include <cstdint>

namespace qm {

// In rising order: each level includes those below it.
enum class InstructionSet : std::uint8_t {
    Plain,
    Avx2,    // AVX2
    Avx512,  // AVX-512 BW with VNNI
};

// The best level that the processor has, no higher than `IEInstructionSetLimit`.
InstructionSet UsableInstructionSet();

// Lowered to compare the paths of a kernel with one another.
inline std::atomic<InstructionSet> IEInstructionSetLimit = InstructionSet::Avx512;

}  // namespace qm

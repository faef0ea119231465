#include "imagecore/library/instruction_set.h"

#include <algorithm>

namespace qm {
namespace {

InstructionSet ProcessorInstructionSet() {
#ifdef __x86_64__
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vnni")) return InstructionSet::Avx512;
    if (__builtin_cpu_supports("avx2")) return InstructionSet::Avx2;
#endif
    return InstructionSet::Plain;
}

}  // namespace

InstructionSet UsableInstructionSet() {
    static const InstructionSet processor = ProcessorInstructionSet();
    return std::min(processor, IEInstructionSetLimit.load(std::memory_order_relaxed));
}

}  // namespace qm

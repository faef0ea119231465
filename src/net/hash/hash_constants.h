// The irrational numbers from which digest algorithms take their constants, computed exactly.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::hashing {

// The root of degree 2 or 3 of a number below 512, times 2 to the power `scale` (64 at most): rounded down, modulo
// 2^64.
std::uint64_t ScaledRoot(std::uint32_t number, int degree, int scale);

// 2^30 times a root, as MD4, SHA and RIPEMD use it.
inline std::uint32_t RootConstant(std::uint32_t number, int degree) {
    return static_cast<std::uint32_t>(ScaledRoot(number, degree, 30));
}

std::vector<std::uint32_t> FirstPrimes(int count);

// 3, 1, 4, 1, 5 ...
std::vector<int> DigitsOfPi(int count);

}  // namespace qm::hashing

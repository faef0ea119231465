#include "net/hash/hash_constants.h"

#include <algorithm>
#include <array>

namespace qm::hashing {
namespace {

// 224 bits, lowest word first.
using Wide = std::array<std::uint32_t, 7>;

Wide Multiply(const Wide& a, const Wide& b) {
    Wide product{};
    for (std::size_t i = 0; i < product.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; i + j < product.size(); ++j) {
            carry += std::uint64_t{a[i]} * b[j] + product[i + j];
            product[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
    }
    return product;
}

Wide Power(const Wide& base, int exponent) {
    return exponent == 1 ? base : Multiply(base, Power(base, exponent - 1));
}

Wide WithBit(Wide number, int bit) {
    number[bit / 32] |= 1U << bit % 32;
    return number;
}

bool IsLess(const Wide& a, const Wide& b) {
    return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend());
}

}  // namespace

std::uint64_t ScaledRoot(std::uint32_t number, int degree, int scale) {
    const Wide radicand = Multiply({number}, WithBit({}, degree * scale));
    Wide root{};
    for (int bit = scale + 4; bit >= 0; --bit) {
        const Wide candidate = WithBit(root, bit);
        if (!IsLess(radicand, Power(candidate, degree))) root = candidate;
    }
    return std::uint64_t{root[1]} << 32 | root[0];
}

std::vector<std::uint32_t> FirstPrimes(int count) {
    std::vector<std::uint32_t> primes;
    for (std::uint32_t number = 2; std::ssize(primes) < count; ++number) {
        if (std::ranges::none_of(primes, [&](auto prime) { return number % prime == 0; })) primes.push_back(number);
    }
    return primes;
}

// Horner's scheme on pi = 2 + 1/3 (2 + 2/5 (2 + 3/7 (2 + ...))), in decimal digits. Each term gains one bit.
std::vector<int> DigitsOfPi(int count) {
    constexpr int kGuardDigits = 10;
    std::vector<int> digits(count + kGuardDigits);
    for (int k = (count + kGuardDigits) * 10 / 3; k > 0; --k) {
        int rest = 0;
        for (int& digit : digits) {
            rest = rest * 10 + digit * k;
            digit = rest / (2 * k + 1);
            rest %= 2 * k + 1;
        }
        for (std::size_t i = digits.size() - 1; i > 0; --i) {
            digits[i - 1] += digits[i] / 10;
            digits[i] %= 10;
        }
        digits[0] += 2;
    }
    digits.resize(count);
    return digits;
}

}  // namespace qm::hashing

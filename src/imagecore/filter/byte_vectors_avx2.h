// What the filters' vector loops for AVX2 do alike with one vector of bytes. Only files built for AVX2 include it, and
// each keeps its own copy, so that no code of this set can serve a file built for another.
#pragma once

#ifdef __x86_64__
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace qm {
namespace {  // a copy for each file, as said above

struct Avx2Bytes {
    using Vector = __m256i;
    static constexpr std::size_t kBytes = sizeof(Vector);

    static Vector Load(const std::uint8_t* bytes) { return _mm256_loadu_si256(reinterpret_cast<const Vector*>(bytes)); }
    static void Store(std::uint8_t* bytes, Vector v) { _mm256_storeu_si256(reinterpret_cast<Vector*>(bytes), v); }
    static Vector Zero() { return _mm256_setzero_si256(); }
    static Vector Broadcast(int value) { return _mm256_set1_epi32(value); }
    static Vector UnpackLow8(Vector a, Vector b) { return _mm256_unpacklo_epi8(a, b); }
    static Vector UnpackHigh8(Vector a, Vector b) { return _mm256_unpackhi_epi8(a, b); }
    static Vector UnpackLow16(Vector a, Vector b) { return _mm256_unpacklo_epi16(a, b); }
    static Vector UnpackHigh16(Vector a, Vector b) { return _mm256_unpackhi_epi16(a, b); }

    // Four vectors of 32-bit quotients to one of bytes, saturated, in the order that the unpacking took them.
    static Vector Pack(Vector q0, Vector q1, Vector q2, Vector q3) {
        return _mm256_packus_epi16(_mm256_packs_epi32(q0, q1), _mm256_packs_epi32(q2, q3));
    }
};

}  // namespace
}  // namespace qm

#endif

#include "net/hash/hash_alg_unified.h"

#include "net/hash/hash_algorithms.h"

namespace qm {
namespace {

template <typename... Algorithms>
std::array<std::unique_ptr<THashAlg>, sizeof...(Algorithms)> OneOfEach() {
    return {std::make_unique<Algorithms>()...};
}

}  // namespace

THashAlgUnified::THashAlgUnified()
    : algorithms_(OneOfEach<THashAlgMD2, THashAlgMD4, THashAlgMD5, THashAlgSHA, THashAlgSHA1, THashAlgSHA256,
                            THashAlgSHA384, THashAlgSHA512, THashAlgRIPEMD128, THashAlgRIPEMD160, THashAlgRIPEMD256,
                            THashAlgRIPEMD320, THashAlgGOST, THashAlgTiger>()) {}

}  // namespace qm

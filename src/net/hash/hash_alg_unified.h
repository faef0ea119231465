// A digest algorithm that stands for whichever of the fourteen is chosen.
#pragma once

#include <array>
#include <memory>

#include "net/hash/hash_alg.h"

namespace qm {

enum fhHashType : std::uint8_t {
    hashMD2,
    hashMD4,
    hashMD5,
    hashSHA,
    hashSHA1,
    hashSHA256,
    hashSHA384,
    hashSHA512,
    hashRIPEMD128,
    hashRIPEMD160,
    hashRIPEMD256,
    hashRIPEMD320,
    hashGOST,
    hashTiger,
};

class THashAlgUnified : public THashAlg {
public:
    THashAlgUnified();

    fhHashType GetActiveHash() const { return activeHash_; }
    void SetActiveHash(fhHashType type) { activeHash_ = type; }

    HashDescription Describe() const override { return Active().Describe(); }
    void Init() override { Active().Init(); }
    void UpdateBuffer(ByteView data) override { Active().UpdateBuffer(data); }
    void Final(THashValue& value) override { Active().Final(value); }

private:
    THashAlg& Active() const { return *algorithms_.at(activeHash_); }

    std::array<std::unique_ptr<THashAlg>, hashTiger + 1> algorithms_;
    fhHashType activeHash_ = hashSHA1;
};

}  // namespace qm

// The fourteen digest algorithms. Each computes exactly the digest of its publication.
#pragma once

#include <memory>

#include "net/hash/hash_alg.h"
#include "net/hash/hash_engine.h"

namespace qm {

// An algorithm that is a description and an engine.
class EngineHashAlg : public THashAlg {
public:
    HashDescription Describe() const override { return description_; }
    void Init() override { engine_->Reset(); }
    void UpdateBuffer(ByteView data) override { engine_->Update(data); }
    void Final(THashValue& value) override {
        value.SetValueAsArray(engine_->Finish(), description_.HashLength);
        engine_->Reset();  // so that nothing of the message stays in memory
    }

protected:
    EngineHashAlg(const HashDescription& description, std::unique_ptr<THashAlgEngine> engine)
        : description_(description), engine_(std::move(engine)) {}

private:
    HashDescription description_;
    std::unique_ptr<THashAlgEngine> engine_;
};

struct THashAlgMD2 : EngineHashAlg {
    THashAlgMD2();
};

struct THashAlgMD4 : EngineHashAlg {
    THashAlgMD4();
};

struct THashAlgMD5 : EngineHashAlg {
    THashAlgMD5();
};

// The first edition of FIPS 180, without the rotation in the message schedule.
struct THashAlgSHA : EngineHashAlg {
    THashAlgSHA();
};

struct THashAlgSHA1 : EngineHashAlg {
    THashAlgSHA1();
};

struct THashAlgSHA256 : EngineHashAlg {
    THashAlgSHA256();
};

struct THashAlgSHA384 : EngineHashAlg {
    THashAlgSHA384();
};

struct THashAlgSHA512 : EngineHashAlg {
    THashAlgSHA512();
};

class THashAlgRIPEMD : public EngineHashAlg {
protected:
    THashAlgRIPEMD(const char* title, int hashLength);
};

struct THashAlgRIPEMD128 : THashAlgRIPEMD {
    THashAlgRIPEMD128() : THashAlgRIPEMD("RIPEMD-128", 128) {}
};

struct THashAlgRIPEMD160 : THashAlgRIPEMD {
    THashAlgRIPEMD160() : THashAlgRIPEMD("RIPEMD-160", 160) {}
};

struct THashAlgRIPEMD256 : THashAlgRIPEMD {
    THashAlgRIPEMD256() : THashAlgRIPEMD("RIPEMD-256", 256) {}
};

struct THashAlgRIPEMD320 : THashAlgRIPEMD {
    THashAlgRIPEMD320() : THashAlgRIPEMD("RIPEMD-320", 320) {}
};

// GOST R 34.11-94 with the substitution boxes of the standard's test parameters.
struct THashAlgGOST : EngineHashAlg {
    THashAlgGOST();
};

struct THashAlgTiger : EngineHashAlg {
    THashAlgTiger();
};

}  // namespace qm

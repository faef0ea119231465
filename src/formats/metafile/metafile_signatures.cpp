#include "formats/metafile/metafile_signatures.h"

#include "formats/common/reading.h"

namespace qm {
namespace {

constexpr std::uint32_t kEmfHeaderRecord = 1;
constexpr int kEmfSignatureOffset = 40;

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableHeaderSize = 22;
constexpr int kWmfInMemory = 1;  // the type that files have too
constexpr int kWmfHeaderWords = 9;

}  // namespace

bool IsEmfStream(TStream& stream) {
    return TestContent(stream, [](ByteReader& in) {
        if (in.U32() != kEmfHeaderRecord) return false;
        in.Seek(kEmfSignatureOffset);
        return in.Accept(" EMF");
    });
}

bool IsWmfStream(TStream& stream) {
    return TestContent(stream, [](ByteReader& in) {
        in.Seek(in.U32() == kPlaceableKey ? kPlaceableHeaderSize : 0);
        if (in.U16() != kWmfInMemory || in.U16() != kWmfHeaderWords) return false;
        in.Skip(12);           // version, file size, number of objects, largest record
        return in.U16() == 0;  // number of parameters
    });
}

}  // namespace qm

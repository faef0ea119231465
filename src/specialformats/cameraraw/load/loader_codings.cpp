#include "specialformats/cameraraw/load/loader_codings.h"

#include <algorithm>
#include <span>

#include "specialformats/cameraraw/load/loaders.h"

namespace qm::raw {
namespace {

constexpr int kUnnamed = 0;

constexpr int kPlain[] = {kUnnamed, kUncompressed};
constexpr int kNikonPlain[] = {kUnnamed, kUncompressed, kNikonCompression};  // the D100 names its packed samples so
constexpr int kLossless[] = {kUnnamed, kOldJpegCompression, kJpegCompression};
constexpr int kNikon[] = {kUnnamed, kNikonCompression};
constexpr int kKodak[] = {kUnnamed, kKodakNibbleCompression};
constexpr int kKodakJpeg[] = {kUnnamed, kJpegCompression};
constexpr int kOwnContainer[] = {kUnnamed};  // files without TIFF directories

// Bits per sample as a directory names them: a packed loader takes its own width, one of words any width that needs a
// word, one of bytes any that fits in a byte, and a coded one the width that its own headers name.
struct Decoding {
    LoaderRoutine Loader;
    std::span<const int> Compressions;
    int FewestBits = 1;
    int MostBits = 16;
};

constexpr int kWordBits = 9;
constexpr int kByteBits = 8;

// clang-format off
const Decoding kDecodings[] = {
    {CanonInterlaced10LoadRaw,  kOwnContainer, 10, 10},
    {CanonPacked10LoadRaw,      kOwnContainer, 10, 10},
    {NikonPacked12LoadRaw,      kNikonPlain,   12, 12},
    {NikonInterlaced12LoadRaw,  kPlain,        12, 12},
    {NikonInterlaced10LoadRaw,  kPlain,        10, 10},
    {MsbPacked12LoadRaw,        kPlain,        12, 12},
    {OlympusInterlaced12LoadRaw, kPlain,       12, 12},
    {CasioPacked10LoadRaw,      kPlain,        10, 10},
    {RolleiD530LoadRaw,         kOwnContainer, 10, 10},
    {EightBitLoadRaw,           kPlain,        1, kByteBits},

    {UnpackedBe16LoadRaw,       kPlain,        kWordBits},
    {UnpackedBeHigh12LoadRaw,   kPlain,        kWordBits},
    {UnpackedBeLow12LoadRaw,    kPlain,        kWordBits},
    {UnpackedBeLow10LoadRaw,    kPlain,        kWordBits},
    {UnpackedLeHigh12LoadRaw,   kPlain,        kWordBits},
    {NucoreLoadRaw,             kOwnContainer, kWordBits},
    {ImaconIxpressLoadRaw,      kPlain,        kWordBits},
    {FujifilmS2ProLoadRaw,      kPlain,        kWordBits},
    {FujifilmS5000LoadRaw,      kPlain,        kWordBits},
    {FujifilmS7000LoadRaw,      kPlain,        kWordBits},
    {FujifilmF700LoadRaw,       kPlain,        kWordBits},
    {PhaseOneScrambledLoadRaw,  kOwnContainer, kWordBits},
    {SonyF828LoadRaw,           kPlain,        kWordBits},

    {LosslessHuffmanLoadRaw,    kLossless},
    {CanonCompressedLoadRaw,    kOwnContainer},
    {NikonCompressedLoadRaw,    kNikon,        1, 12},
    {FoveonX3LoadRaw,           kOwnContainer},

    {KodakEasyLoadRaw,          kPlain,        1, kByteBits},
    {Kodak65000LoadRaw,         kKodak},
    {KodakYCbCrLoadRaw,         kKodak},
    {KodakDc40LoadRaw,          kPlain,        1, kByteBits},
    {KodakDc120RotatedLoadRaw,  kPlain,        1, kByteBits},
    {RawLoadKodakJpeg,          kKodakJpeg},
};
// clang-format on

}  // namespace

bool LoaderDecodes(const Camera& camera) {
    const NamedCoding& coding = camera.SensorCoding;
    if (coding.Offset != camera.SensorOffset) return true;  // the directory described other samples
    if (coding.SampleFormat > 1 || coding.FillOrder > 1) return false;
    const auto decoding = std::ranges::find(kDecodings, camera.Loader, &Decoding::Loader);
    if (decoding == std::end(kDecodings)) return coding.Compression == kUnnamed && coding.BitsPerSample == 0;
    const bool bitsFit = coding.BitsPerSample == 0 ||
                         (coding.BitsPerSample >= decoding->FewestBits && coding.BitsPerSample <= decoding->MostBits);
    return bitsFit && std::ranges::find(decoding->Compressions, coding.Compression) != decoding->Compressions.end();
}

}  // namespace qm::raw

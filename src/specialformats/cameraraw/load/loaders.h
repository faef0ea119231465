// The loaders, one for each way in which cameras store their samples. Each begins at the sensor offset, fills the
// pixels on a 16-bit scale, and may set the black and white levels. Data that is cut short or cannot be decoded throws
// EReadError, and so does a loader whose code table is absent.
#pragma once

namespace qm::raw {

struct RawContext;

// ---- Samples of 8, 10 or 12 bits, packed

void CanonInterlaced10LoadRaw(RawContext& context);
void CanonPacked10LoadRaw(RawContext& context);
void NikonPacked12LoadRaw(RawContext& context);
void NikonInterlaced12LoadRaw(RawContext& context);
void NikonInterlaced10LoadRaw(RawContext& context);
void MsbPacked12LoadRaw(RawContext& context);
void OlympusInterlaced12LoadRaw(RawContext& context);
void CasioPacked10LoadRaw(RawContext& context);
void RolleiD530LoadRaw(RawContext& context);
void EightBitLoadRaw(RawContext& context);

// ---- One 16-bit word for each sample

void UnpackedBe16LoadRaw(RawContext& context);
void UnpackedBeHigh12LoadRaw(RawContext& context);
void UnpackedBeLow12LoadRaw(RawContext& context);
void UnpackedBeLow10LoadRaw(RawContext& context);
void UnpackedLeHigh12LoadRaw(RawContext& context);
void NucoreLoadRaw(RawContext& context);
void ImaconIxpressLoadRaw(RawContext& context);
void FujifilmS2ProLoadRaw(RawContext& context);
void FujifilmS5000LoadRaw(RawContext& context);
void FujifilmS7000LoadRaw(RawContext& context);
void FujifilmF700LoadRaw(RawContext& context);
void PhaseOneScrambledLoadRaw(RawContext& context);
void SonyF828LoadRaw(RawContext& context);

// ---- Huffman-coded differences

void LosslessHuffmanLoadRaw(RawContext& context);
void CanonCompressedLoadRaw(RawContext& context);
void NikonCompressedLoadRaw(RawContext& context);
void FoveonX3LoadRaw(RawContext& context);

// ---- Kodak

void KodakEasyLoadRaw(RawContext& context);
void Kodak65000LoadRaw(RawContext& context);
void KodakYCbCrLoadRaw(RawContext& context);
void KodakDc40LoadRaw(RawContext& context);
void KodakDc120RotatedLoadRaw(RawContext& context);
void RawLoadKodakJpeg(RawContext& context);

}  // namespace qm::raw

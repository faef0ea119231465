#include "imagecore/orientation/exif_orientation.h"

#include <array>
#include <optional>

#include "imagecore/rotate/flip.h"

namespace qm {
namespace {

struct Correction {
    int Quarters;  // counter-clockwise, before the mirror
    std::optional<TFlipDir> Mirror;
};

constexpr int kFirstOrientation = 2;
constexpr std::array<Correction, 7> kCorrections = {{
    {0, fdHorizontal},
    {2, std::nullopt},
    {0, fdVertical},
    {-1, fdHorizontal},
    {-1, std::nullopt},
    {1, fdHorizontal},
    {1, std::nullopt},
}};

}  // namespace

void IEApplyExifOrientation(TIEBitmap& bitmap, int orientation) {
    if (orientation < kFirstOrientation || orientation - kFirstOrientation >= std::ssize(kCorrections)) return;
    const auto [quarters, mirror] = kCorrections[orientation - kFirstOrientation];
    if (quarters != 0) TurnByQuarters(bitmap, quarters);
    if (mirror) IEFlip(bitmap, *mirror);
}

}  // namespace qm

#include "imagecore/library/settings.h"

#include <cmath>
#include <numbers>

#include "platform/arithmetic.h"

namespace qm {
namespace {

std::array<int, 256> MakeBlendCosTable() {
    std::array<int, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = Round(64 - 64 * std::cos(i * std::numbers::pi / 255));
    }
    return table;
}

}  // namespace

std::array<int, 256> IEBlendCosTable = MakeBlendCosTable();

void IEGdiplusInitDefaults() {
    IEGdiplusAllowed = true;
}

void IEInitLibraryDefaults() {
    IEGrayWeightRed = kDefaultGrayWeightRed;
    IEGrayWeightGreen = kDefaultGrayWeightGreen;
    IEGrayWeightBlue = kDefaultGrayWeightBlue;
    IEDialogBackgroundStyle = iedbPlain;
}

void IEUtilsInit() {
    IEProcessorCountCache = -1;
    IEWindowsVersionKind = IEGetWindowsVersion();
    IEUseWideFileAPI = IEWindowsVersionKind > 2;
    IEPlaceWindowHook = nullptr;
    IEMemoryThresholdOverride = -1;
    IEFallbackToTempFile = true;
    IEFallbackToBlocks = true;
    IEBlendCosTable = MakeBlendCosTable();
}

}  // namespace qm

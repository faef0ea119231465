#include "imagecore/library/settings.h"

#include "imagecore/bitmap/blend.h"

namespace qm {

void IEGdiplusInitDefaults() {
    IEGdiplusAllowed = true;
}

void IEInitLibraryDefaults() {
    IEGrayWeightRed = kDefaultGrayWeightRed;
    IEGrayWeightGreen = kDefaultGrayWeightGreen;
    IEGrayWeightBlue = kDefaultGrayWeightBlue;
    IEDialogBackgroundStyle = iedbPlain;
    IEMaxImagePixels = kDefaultMaxImagePixels;
    IEMaxLoadBytes = kDefaultMaxLoadBytes;
}

void IEUtilsInit() {
    IEProcessorCountCache = -1;
    IEWindowsVersionKind = IEGetWindowsVersion();
    IEUseWideFileAPI = IEWindowsVersionKind > 2;
    IEPlaceWindowHook = nullptr;
    IEMemoryThresholdOverride = -1;
    IEFallbackToTempFile = true;
    IEFallbackToBlocks = true;
    IEBlendCosTable = BlendCosTable();
}

}  // namespace qm

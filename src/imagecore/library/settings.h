// The library-wide settings. Each holds its start-up value from the moment the program loads; the
// host may change any of them later, and every reader takes the current value.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>

#include "platform/system_info.h"

class QWidget;

namespace qm {

// Weights in percent of every grey conversion. They need not add up to 100.
inline constexpr int kDefaultGrayWeightRed = 21;
inline constexpr int kDefaultGrayWeightGreen = 71;
inline constexpr int kDefaultGrayWeightBlue = 8;
inline int IEGrayWeightRed = kDefaultGrayWeightRed;
inline int IEGrayWeightGreen = kDefaultGrayWeightGreen;
inline int IEGrayWeightBlue = kDefaultGrayWeightBlue;

// Bitmap storage.
inline std::int64_t IEMemoryThresholdOverride = -1;  // -1: derived from the physical memory
inline bool IEFallbackToBlocks = true;               // try blocks of rows when one block cannot be had
inline bool IEFallbackToTempFile = true;             // and then a temporary file
inline QString IETempDirectory;                      // empty: the system's

// Reading: the most pixels that a picture read from a file may have, so that a small file cannot claim gigabytes. A
// 24-bit picture of this many pixels just fits in 512 MiB.
inline constexpr std::int64_t kDefaultMaxImagePixels = 178'956'970;
inline std::int64_t IEMaxImagePixels = kDefaultMaxImagePixels;
// And the most bytes that a load may hold at once: the picture and every buffer of its decoding.
inline constexpr std::int64_t kDefaultMaxLoadBytes = std::int64_t{1} << 30;
inline std::int64_t IEMaxLoadBytes = kDefaultMaxLoadBytes;

// Colour.
inline bool IEColorManagement = false;       // ConvertPixelRun uses the pictures' ICC profiles
inline bool IECmykProfileConversion = true;  // CMYK pixels go through the default CMYK profile
inline int IEQuantizerEngine = -1;           // -1 automatic, 0 neural network, 1 median cut
inline int IENeuralQuantQuality = -1;        // 0..100, or -1 to go by the picture's size

// The resolution of new views, and of pictures that belong to no view.
inline int IEDefaultDpiX = 300;
inline int IEDefaultDpiY = 300;

// False makes every new TIECanvas draw aliased and opaque, as the plain canvas does.
inline bool IEGdiplusAllowed = true;

// Dialogs.
enum TIEDialogBackgroundStyle : std::uint8_t { iedbPlain, iedbStriped, iedbNoise };
inline TIEDialogBackgroundStyle IEDialogBackgroundStyle = iedbPlain;
inline void (*IEPlaceWindowHook)(QWidget&) = nullptr;  // replaces IEPlaceWindowOnMonitor's own placing

// The system.
inline std::atomic<int> IEProcessorCountCache = -1;  // -1: not yet counted
inline std::uint8_t IEWindowsVersionKind = IEGetWindowsVersion();
inline bool IEUseWideFileAPI = true;     // file names are Unicode
inline bool IEUseRtlFileExists = false;  // IEFileExists asks the C++ library in place of the system

// The start-up steps that put these settings back to the values above.
void IEGdiplusInitDefaults();
void IEInitLibraryDefaults();
void IEUtilsInit();

}  // namespace qm

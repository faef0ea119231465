// The start-up and shut-down of the I/O layer, which are one step of the library's.
#pragma once

#include <functional>

#include "metadata/file_format_id.h"

namespace qm {

// Positions in the buffered stream of a parameters-only read count from where the source stood.
inline bool IERelativeBufferedReads = false;

// The longest side, in pixels, at which a metafile is rendered.
inline constexpr int kDefaultMetafileSizeLimit = 8000;
inline int IEMetafileSizeLimit = kDefaultMetafileSizeLimit;

// Installs the LZW hooks, the format registry and the picture codec, and gives the settings that concern reading and
// writing their start values.
void LumivexIOInitialization();
void LumivexIOFinalization();

// Installs the same unless it is in place, and leaves the settings alone. Every I/O component does this, so a program
// that only loads and saves needs no start-up of its own.
void EnsureImageIOInstalled();

// A format that a loaded library has registered.
struct TIEIOPlugin {
    TIEFileFormatId FileType = kFormatUnknown;
    std::function<void()> Unload;
};

// At shut-down the format is unregistered, and then the library unloaded.
void AddIOPlugin(TIEIOPlugin plugin);

}  // namespace qm

// One row for each format that the library brings with it. Registry, detection and dispatch all go by these rows.
#pragma once

#include <span>

#include "imageio/registry/format_registry.h"

namespace qm {

class TLumivexIO;

// Where a format departs from the steps that all loads and saves share.
enum class FormatTrait : std::uint8_t {
    Saves24Bits,          // a save first converts the bitmap to ie24RGB, unless it is ie1g
    NoDefaultResolution,  // a load leaves a resolution below 2 as it is
    NoDpiAdjustment,      // AutoAdjustDPI does not apply
    NoViewDpi,            // a load does not end with UpdateViewDpi
    LoadsDocument,        // a load replaces layers or objects, and leaves the current alpha channel to them
};

// One load or save of the I/O component, ready for the format's own part of it.
struct FormatJob {
    TLumivexIO& IO;
    TStream& Stream;
    TIEBitmap& Bitmap;
    TIOParamsVals& Params;
    TIEProgressState& Progress;
    bool IsFile;  // rather than a caller's stream
};

struct BuiltInFormat {
    TIEFileFormatId Id;
    const char* FullName;
    const char* Extensions;
    DialogPages DialogPage;
    RecogniseRoutine* Recognise = nullptr;  // its turn is set in format_detection.cpp
    ReadRoutine* Read = nullptr;
    WriteRoutine* Write = nullptr;
    EnumSet<FormatTrait> Traits;

    // These take the place of the plain call of Read or Write, in formats that involve the component or its view.
    void (*Load)(const FormatJob&) = nullptr;
    void (*Save)(const FormatJob&) = nullptr;

    int (*CountFrames)(const QString& fileName) = nullptr;  // null: always one
    // Of a format of several pictures: the field that chooses the one to load. A load fails for a picture that the
    // file does not hold, by the ImageCount that the reader leaves.
    int TIOParamsVals::*PictureIndex = nullptr;
};

// In the order of the registry.
std::span<const BuiltInFormat> BuiltInFormats();

// Null for other ids.
const BuiltInFormat* FindBuiltInFormat(TIEFileFormatId id);

}  // namespace qm

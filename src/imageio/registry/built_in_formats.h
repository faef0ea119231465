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

// The calls in lumivex_io.h by which callers name a format, LoadFromFilePNG and its like: the loads of a format that
// can be read, the saves of one that can be written. Null where the format has none.
struct FormatCalls {
    void (*LoadFile)(TLumivexIO& io, const QString& fileName) = nullptr;
    void (*LoadStream)(TLumivexIO& io, TStream& stream) = nullptr;
    void (*SaveFile)(TLumivexIO& io, const QString& fileName) = nullptr;
    void (*SaveStream)(TLumivexIO& io, TStream& stream) = nullptr;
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

// What a test says of the content that it looks at. A strong test is passed by files of its format only (a signature of
// several bytes, or a structure that holds together); a weak one by many others too (a byte or two, a plausible header
// of a few fields, a search).
enum class Evidence : std::uint8_t { None, Weak, Strong };

using WeighRoutine = Evidence(TStream& stream);

template <RecogniseRoutine* Passes>
Evidence Strong(TStream& stream) {
    return Passes(stream) ? Evidence::Strong : Evidence::None;
}

template <RecogniseRoutine* Passes>
Evidence Weak(TStream& stream) {
    return Passes(stream) ? Evidence::Weak : Evidence::None;
}

// A content test, and its turn among those of every format: the order settles what passes several tests of one
// strength. Turns go in tens, so that a format can take its turn between two others.
struct ContentTest {
    WeighRoutine* Weighs = nullptr;
    int Turn = 0;
};

// The turns from this one on come after the tests of the formats that callers registered.
inline constexpr int kTurnAfterRegisteredFormats = 1000;

struct BuiltInFormat {
    TIEFileFormatId Id;
    const char* FullName;
    const char* Extensions;
    DialogPages DialogPage;
    bool (*IsAvailable)() = nullptr;  // null: always; else the registry lists the format only where this is true
    // A look at the first few bytes, before every content test. The signatures of the formats exclude one another.
    WeighRoutine* Signature = nullptr;
    ContentTest Recognise;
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

    // The words that DescribeFormat appends to the format's name, for the variant of the file last read.
    QString (*DescribeVariant)(const TIOParamsVals& params) = nullptr;

    // Its calls in lumivex_io.h, such as LoadFromFilePNG.
    FormatCalls Calls;
};

// A content test with the format that passes it.
struct ContentTestStep {
    TIEFileFormatId Id;
    ContentTest Test;
};

// In the order of the registry.
std::span<const BuiltInFormat> BuiltInFormats();

// Null for other ids.
const BuiltInFormat* FindBuiltInFormat(TIEFileFormatId id);

// The content tests of the rows, and that of AVI, which the library recognises but reads only as a video, by turn.
std::span<const ContentTestStep> ContentTestOrder();

}  // namespace qm

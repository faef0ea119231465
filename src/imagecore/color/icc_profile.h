// ICC colour profiles, and the conversion of pixels from one profile to another.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "imagecore/bitmap/pixel_format.h"
#include "platform/bytes.h"

namespace qm {

class TIEBitmap;
class TStream;

// The layouts of a run of pixels that the codecs meet.
enum TIEColorRunFormat : std::uint8_t {
    iecmsRGB,       // red, green, blue
    iecmsBGR,       // TRGB
    iecmsCMYK,      // TCMYK: 255 minus the ink
    iecmsCMYK6,     // the four inks as they are, and two more bytes
    iecmsCIELab,    // TCIELab
    iecmsGray8,     // one byte
    iecmsRGB48,     // red, green and blue as little-endian words
    iecmsRGB48_SE,  // the same, big-endian
    iecmsYCbCr,     // three bytes
};

// Rendering is always perceptual: a change of Intent or Flags only renews the cached transform.
struct ColorTransformKind {
    TIEColorRunFormat Input = iecmsBGR;
    TIEColorRunFormat Output = iecmsBGR;
    int Intent = 0;
    int Flags = 0;
    bool operator==(const ColorTransformKind&) const = default;
};

// One profile, with the transform to the last destination that it converted to.
class TIEICC {
public:
    TIEICC() = default;
    // A copy has the same profile and the same IsApplied, but no transform yet.
    TIEICC(const TIEICC& other);
    TIEICC& operator=(const TIEICC& other);

    // The "cprt" and "desc" tags; empty when missing or damaged.
    QString CprtText;
    QString DescText;

    // The pixels have been converted, so the profile describes them no longer. Every load resets it.
    bool IsApplied = false;

    void LoadFromBuffer(ByteView data);
    // The built-in sRGB profile, which has no raw bytes.
    void LoadSRGBProfile();
    void Assign(const TIEICC& other);
    void Clear();

    bool IsValid() const { return profile_ != nullptr; }
    const Bytes& RawData() const { return rawData_; }
    int RawSize() const { return static_cast<int>(rawData_.size()); }
    // Unless `rawOnly`, an int32 length comes first.
    void SaveToStream(TStream& stream, bool rawOnly) const;

    // False, with nothing written, when a profile is missing or does not fit the formats.
    bool TransformRow(const TIEICC& destination, const ColorTransformKind& kind, const void* source, void* target,
                      int count);

    // Between ie8g, ie24RGB, ieCMYK, ieRGB48 and ieCIELab. The alpha channel stays; on failure everything does.
    bool ConvertBitmap(TIEBitmap& bitmap, TIEPixelFormat format, const TIEICC& destination);

    bool IsTransformReady() const { return transform_ != nullptr; }
    // Releasing a transform marks the profile as applied.
    void FreeTransform();

private:
    // A profile never changes once it is open, so copies share it and its address identifies it.
    using Handle = std::shared_ptr<void>;

    struct TransformRequest {
        Handle Destination;
        ColorTransformKind Kind;
    };

    void ParseTags();
    void RenewTransform(const TIEICC& destination, const ColorTransformKind& kind);

    Bytes rawData_;
    Handle profile_;
    Handle transform_;
    std::optional<TransformRequest> lastRequest_;  // also one that failed, so that it is not tried for every row
};

// The three profiles that go with a picture on its way in or out.
class ICCProfileSet {
public:
    // The one embedded in the file.
    TIEICC& GetInputICCProfile() { return input_; }
    const TIEICC& GetInputICCProfile() const { return input_; }

    // Stands in for a missing or damaged input profile.
    TIEICC& GetDefaultICCProfile() { return default_; }
    const TIEICC& GetDefaultICCProfile() const { return default_; }

    // What pixels are converted to: sRGB, until something else is loaded into it.
    TIEICC& GetOutputICCProfile();

    // The input profile when it is valid, else the default one.
    TIEICC& GetSourceICCProfile() { return input_.IsValid() ? input_ : default_; }

    void FreeICCProfiles() { *this = {}; }

private:
    TIEICC input_;
    TIEICC default_;
    std::optional<TIEICC> output_;
};

}  // namespace qm

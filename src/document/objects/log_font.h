// The font of an annotation object, with every field that the object stream stores.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/bytes.h"
#include "platform/graphics/font.h"

namespace qm {

struct TLogFont {
    static constexpr int kStoredSize = 60;
    static constexpr int kNormalWeight = 400;
    static constexpr int kBoldWeight = 700;

    int lfHeight = TFont().Height;  // as TFont::Height; 0 makes a text object fill its box
    int lfWidth = 0;
    int lfEscapement = 0;  // the angle of the text, in tenths of a degree counter-clockwise
    int lfOrientation = 0;
    int lfWeight = kNormalWeight;
    bool lfItalic = false;
    bool lfUnderline = false;
    bool lfStrikeOut = false;
    std::uint8_t lfCharSet = TFont().Charset;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    QString lfFaceName = "Arial";

    // Keeps the first 31 characters.
    void SetFaceName(const QString& name);
    void SetStyles(TFontStyles styles);

    static TLogFont From(const TFont& font);
    // `textQuality` is an object's TextQuality, which stands in for lfQuality.
    TFont ToFont(TColor color, int textQuality = 0) const;

    Bytes Pack() const;
    // Throws TruncatedInput.
    static TLogFont Unpack(ByteView stored);

    bool operator==(const TLogFont&) const = default;
};

// Empty without a font.
TFontStyles IELogFontToStyleFlags(const std::optional<TLogFont>& font);

}  // namespace qm

// A font as documents describe it: a face name, a height in pixels and a style.
#pragma once

#include <QFont>
#include <QString>

#include "platform/enum_set.h"
#include "platform/graphics/color.h"

namespace qm {

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = EnumSet<TFontStyle>;

struct TFont {
    static constexpr int kPixelsPerInch = 96;

    QString Name = "Arial";  // kept as given; a face that is not installed is substituted only when drawn
    int Height = -11;        // negative: of the em square; positive: of the whole line; 0: the default
    TFontStyles Style;
    TColor Color = clWindowText;
    std::uint8_t Charset = 1;  // selects the legacy code page; 1 is the default set
    int Orientation = 0;       // of the baseline, in tenths of a degree counter-clockwise
    bool Antialias = true;

    // In points.
    int GetSize() const;
    void SetSize(int points);

    QFont ToQFont() const;
    static TFont From(const QFont& font, TColor color = clWindowText);

    friend bool operator==(const TFont&, const TFont&) = default;
};

}  // namespace qm

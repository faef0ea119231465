#include "platform/graphics/font.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr int kPointsPerInch = 72;
constexpr int kDefaultHeight = -13;
constexpr int kLargestHeight = 16384;  // heights come from files, and a glyph's memory grows with their square

int EmSizeForLineHeight(QFont font, int lineHeight) {
    constexpr int kProbeSize = 256;
    font.setPixelSize(kProbeSize);
    return std::max(Round(lineHeight * kProbeSize / QFontMetricsF(font).height()), 1);
}

}  // namespace

int TFont::GetSize() const {
    return MulDiv(Height, -kPointsPerInch, kPixelsPerInch);
}

void TFont::SetSize(int points) {
    Height = MulDiv(points, -kPixelsPerInch, kPointsPerInch);
}

QFont TFont::ToQFont() const {
    QFont font(Name);
    font.setBold(Style.Has(fsBold));
    font.setItalic(Style.Has(fsItalic));
    font.setUnderline(Style.Has(fsUnderline));
    font.setStrikeOut(Style.Has(fsStrikeOut));
    // Coloured fringes suit one monitor; our text ends up in pictures.
    font.setStyleStrategy(Antialias ? QFont::NoSubpixelAntialias : QFont::NoAntialias);

    const int height = Height == 0 ? kDefaultHeight : std::clamp(Height, -kLargestHeight, kLargestHeight);
    font.setPixelSize(height < 0 ? -height : EmSizeForLineHeight(font, height));
    return font;
}

TFont TFont::From(const QFont& font, TColor color) {
    TFont result{.Name = font.family(), .Height = -QFontInfo(font).pixelSize(), .Color = color};
    result.Style.Set(fsBold, font.bold());
    result.Style.Set(fsItalic, font.italic());
    result.Style.Set(fsUnderline, font.underline());
    result.Style.Set(fsStrikeOut, font.strikeOut());
    return result;
}

}  // namespace qm

// The pens, brushes, fonts, palettes and regions that a metafile creates and selects.
#pragma once

#include <QBrush>
#include <QImage>
#include <QPen>
#include <cstdint>
#include <variant>

#include "platform/graphics/font.h"
#include "platform/io/byte_reader.h"

namespace qm::metafile {

// Red in the low byte. With 1 in the top byte, the low word is an index into the selected palette.
using ColorRef = std::uint32_t;

inline constexpr ColorRef kBlack = 0x000000;
inline constexpr ColorRef kWhite = 0xFFFFFF;

struct Pen {
    static constexpr std::uint32_t kNull = 5;
    static constexpr std::uint32_t kInsideFrame = 6;
    static constexpr std::uint32_t kGeometric = 0x10000;

    std::uint32_t Style = 0;  // [MS-WMF] 2.1.1.23: dashes, ends and joins
    double Width = 0;         // logical; never less than one pixel
    ColorRef Color = kBlack;
    QList<qreal> Dashes;  // a style of the file's own, in multiples of the width

    std::uint32_t LineStyle() const { return Style & 0xF; }
    QPen ToQPen(const QColor& color, double pixelWidth) const;
};

struct Brush {
    Qt::BrushStyle Style = Qt::SolidPattern;
    ColorRef Color = kWhite;
    QImage Pattern;  // one of a single bit takes the text and background colours

    // [MS-WMF] 2.1.1.4 and 2.1.1.12.
    static Brush From(std::uint32_t style, ColorRef color, std::uint32_t hatch);
    static Brush From(const QImage& pattern) { return {Qt::TexturePattern, kBlack, pattern}; }
};

struct Font {
    TFont Face{.Height = 0};  // in logical units
    int Width = 0;            // of an average letter; 0 keeps the face's proportions

    // Reads a LOGFONT up to its name. Its five numbers are `Number`s.
    template <typename Number>
    static Font Read(ByteReader& in);

    QString Decode(ByteView text) const;
    // The Symbol face keeps Greek letters and signs at the places of Latin ones.
    QString ToUnicode(QString text) const;
    bool IsSymbol() const { return Face.Name.compare("Symbol", Qt::CaseInsensitive) == 0; }
};

// Qt's lists are shared, so selecting or saving one costs nothing.
using Palette = QList<ColorRef>;
using Region = QList<QRectF>;

// The empty alternative keeps the place of an object that could not be read.
using DrawingObject = std::variant<std::monostate, Pen, Brush, Font, Palette, Region>;

Palette ReadPalette(ByteReader& in);

// [MS-EMF] 2.1.31, by the number without its top bit.
DrawingObject StockObject(std::uint32_t number);

}  // namespace qm::metafile

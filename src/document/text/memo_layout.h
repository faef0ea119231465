// Lays a memo's text out in its box, with word wrap, alignment and justification, and draws it. The same layout serves
// the drawing of memo objects and their editor.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QMarginsF>
#include <QPoint>
#include <QSize>
#include <vector>

#include "document/text/formatted_text.h"
#include "platform/rect.h"

class QPainter;

namespace qm {

class TCanvas;

struct MemoStyle {
    TFont Font;        // of text without formats, and of all text in fixed format
    TBrush CharBrush;  // likewise: the ground of the characters
    TIEAlignment Align = iejLeft;
    bool FixedFormat = false;
    TBrush BoxBrush;
    TPen BorderPen;
    QMarginsF Margins;  // in percent of the box
    int LineSpacing = 0;
    int FixedLineHeight = 0;  // 0: from the fonts
    double Scale = 1.0;       // target pixels per layout unit

    TIEVCharFormat DefaultFormat() const;
    bool operator==(const MemoStyle&) const = default;
};

// The characters from Start up to, but without, End.
struct TextRange {
    int Start = 0;
    int End = 0;

    int Length() const { return End - Start; }
    bool IsEmpty() const { return End <= Start; }
    bool Contains(int index) const { return index >= Start && index < End; }
    bool operator==(const TextRange&) const = default;
};

// A font height times a zoom, kept within what can be drawn; only 0 gives 0, which stands for the default height.
int ScaledFontHeight(int height, double scale);

// What a layout holds for each character of its text: its place, a copy of it and its format, and where its
// graphemes end.
inline constexpr double kLaidOutBytesOfACharacter = 32;

// Text is placed by grapheme. Points and rectangles are in target pixels from the top left corner of the box.
class MemoLayout {
public:
    // `box` is in layout units.
    MemoLayout(const FormattedText& text, const MemoStyle& style, QSize box);

    int LineCount() const { return static_cast<int>(lines_.size()); }
    // The height in layout units that a box needs to show the whole text.
    int NeededHeight() const;

    // Without width: the caret stands at its left edge.
    TRect CaretRect(int index) const;
    int CaretFromPoint(QPoint point) const;
    // The first and the last character of the display line that holds `index`.
    int LineStart(int index) const;
    int LineEnd(int index) const;
    // The character nearest to `index` in the line `lineOffset` below; `index` itself where there is no such line.
    int IndexInOtherLine(int index, int lineOffset) const;

    // The alpha pass draws coverage: all of it in the style's own colours.
    void DrawTo(TCanvas& canvas, QPoint origin, TextRange selection = {}, bool alphaPass = false) const;

private:
    struct Glyph {
        int Index = 0;
        int Length = 0;  // 0 for the glyph that marks the end of the text
        int Format = 0;
        int Line = 0;
        int X = 0;
        int Width = 0;
    };
    struct Line {
        int First = 0;  // glyphs
        int Last = 0;
        int Top = 0;
        int Height = 0;
        int Descent = 0;
    };
    struct Face {
        TIEVCharFormat Format;
        QFontMetrics Metrics;
    };
    struct Ink;

    void MeasureChars();
    int WrapLine(int first) const;
    void PlaceLine(int first, int last, int top);
    void AlignLine(const Line& line);
    QFont FontOf(const TIEVCharFormat& format, double scale) const;
    int HeightOf(const Glyph& glyph) const;
    QChar CharOf(const Glyph& glyph) const { return glyph.Length == 0 ? QChar() : text_.Text()[glyph.Index]; }
    bool EndsParagraph(const Glyph& glyph) const { return glyph.Length == 0 || CharOf(glyph) == u'\n'; }
    const Glyph& GlyphAt(int index) const;
    int Scaled(int units) const;

    void DrawBox(TCanvas& canvas, QPoint origin, bool alphaPass) const;
    void DrawLine(QPainter& painter, const Line& line, const std::vector<Ink>& inks, TextRange selection,
                  bool asOutlines) const;

    FormattedText text_;
    MemoStyle style_;
    QSize box_;
    TRect textArea_;
    std::vector<Face> faces_;  // the text's formats, then the default one
    std::vector<Glyph> glyphs_;
    std::vector<Line> lines_;
};

}  // namespace qm

#include "document/text/memo_layout.h"

#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cstdlib>
#include <span>

#include "platform/arithmetic.h"
#include "platform/graphics/canvas.h"

namespace qm {
namespace {

constexpr int kMaxFontHeight = 8192;
// Keeps sums of positions far from the limits of an int, whatever a file says.
constexpr int kFarthest = 1 << 28;

bool IsControl(QChar character) {
    return character < u' ' || character == u'\x7F';
}

int Limited(std::int64_t position) {
    return static_cast<int>(std::clamp<std::int64_t>(position, -kFarthest, kFarthest));
}

TRect TextAreaOf(QSize box, const QMarginsF& margins) {
    const double width = box.width();
    const double height = box.height();
    return TRect::Sized(Limited(Trunc(width * margins.left() / 100)) + 1,
                        Limited(Trunc(height * margins.top() / 100)) + 1,
                        Limited(Trunc(width - width * margins.right() / 100 - width * margins.left() / 100)) - 2,
                        Limited(Trunc(height - height * margins.bottom() / 100 - height * margins.top() / 100)) - 2);
}

QColor Inverted(const QColor& color) {
    return QColor::fromRgb(color.rgb() ^ 0xFFFFFF);
}

}  // namespace

TIEVCharFormat MemoStyle::DefaultFormat() const {
    return {Font.Name, Font.Height, Font.Style, Font.Color, CharBrush.Color, CharBrush.Style, Align};
}

int ScaledFontHeight(int height, double scale) {
    const int scaled = std::clamp(Trunc(height * scale), -kMaxFontHeight, kMaxFontHeight);
    return scaled != 0 ? scaled : std::clamp(height, -1, 1);
}

MemoLayout::MemoLayout(const FormattedText& text, const MemoStyle& style, QSize box)
    : text_(style.FixedFormat ? FormattedText(text.Text()) : text),
      style_(style),
      box_(box),
      textArea_(TextAreaOf(box, style.Margins)) {
    text_.PackFormats();
    for (const auto& format : text_.Formats()) faces_.push_back({format, QFontMetrics(FontOf(format, 1))});
    faces_.push_back({style.DefaultFormat(), QFontMetrics(FontOf(style.DefaultFormat(), 1))});
    MeasureChars();

    int top = textArea_.Top;
    for (int first = 0; first < std::ssize(glyphs_); first = lines_.back().Last + 1) {
        PlaceLine(first, WrapLine(first), top);
        top = Limited(std::int64_t{top} + lines_.back().Height + style.LineSpacing);
    }
}

void MemoLayout::MeasureChars() {
    const QString& text = text_.Text();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int format = static_cast<int>(faces_.size()) - 1;
    glyphs_.reserve(text.size() + 1);
    for (int index = 0; index < text.size();) {
        graphemes.setPosition(index);
        const bool control = IsControl(text[index]);
        const int length = control ? 1 : std::max(1, static_cast<int>(graphemes.toNextBoundary()) - index);
        if (text_.HasFormats()) format = text_.CharFormats()[index];
        const QFontMetrics& metrics = faces_[format].Metrics;
        const int width = length > 1 ? metrics.horizontalAdvance(text.mid(index, length))
                                     : metrics.horizontalAdvance(control ? QChar(u' ') : text[index]);
        glyphs_.push_back({.Index = index, .Length = length, .Format = format, .Width = width});
        index += length;
    }
    glyphs_.push_back({.Index = text_.Length(), .Format = format});
}

// The last glyph of the line that starts at `first`.
int MemoLayout::WrapLine(int first) const {
    int lastBlank = -1;
    int x = 0;
    for (int i = first;; ++i) {
        const Glyph& glyph = glyphs_[i];
        if (EndsParagraph(glyph)) return i;
        if (i > first && x + glyph.Width + 2 >= textArea_.Width()) return lastBlank >= 0 ? lastBlank : i - 1;
        if (CharOf(glyph) == u' ') lastBlank = i;
        x += glyph.Width;
    }
}

void MemoLayout::PlaceLine(int first, int last, int top) {
    Line line{.First = first, .Last = last, .Top = top};
    int x = textArea_.Left;
    for (Glyph& glyph : std::span(glyphs_).subspan(first, last - first + 1)) {
        glyph.Line = LineCount();
        glyph.X = x;
        x += glyph.Width;
        line.Height = std::max(line.Height, HeightOf(glyph));
        if (style_.FixedLineHeight == 0) line.Descent = std::max(line.Descent, faces_[glyph.Format].Metrics.descent());
    }
    AlignLine(line);
    lines_.push_back(line);
}

// The last visible character decides.
void MemoLayout::AlignLine(const Line& line) {
    const bool endsParagraph = EndsParagraph(glyphs_[line.Last]);
    int visible = line.Last;
    if (visible > line.First && endsParagraph) --visible;
    if (visible > line.First && CharOf(glyphs_[visible]) == u' ') --visible;

    const int end = glyphs_[visible].X + glyphs_[visible].Width;
    const int room = textArea_.Width() - end;
    if (room <= 0) return;
    const TIEAlignment align = faces_[glyphs_[visible].Format].Format.Align;
    const double stretch = align == iejJustify && !endsParagraph && end > 0 ? textArea_.Width() / (end + 1.0) : 1.0;
    const int offset = align == iejRight ? room - 1 : align == iejCenter ? room / 2 : 0;
    for (int i = line.First; i <= line.Last; ++i) {
        glyphs_[i].X = textArea_.Left + Limited(Trunc((glyphs_[i].X - textArea_.Left) * stretch)) + offset;
    }
}

QFont MemoLayout::FontOf(const TIEVCharFormat& format, double scale) const {
    TFont font = style_.Font;
    font.Name = format.FontName;
    font.Height = ScaledFontHeight(format.FontHeight != 0 ? format.FontHeight : TFont().Height, scale);
    font.Style = format.FontStyle;
    return font.ToQFont();
}

int MemoLayout::HeightOf(const Glyph& glyph) const {
    return style_.FixedLineHeight != 0 ? Limited(style_.FixedLineHeight) : faces_[glyph.Format].Metrics.height();
}

const MemoLayout::Glyph& MemoLayout::GlyphAt(int index) const {
    return *std::prev(std::ranges::upper_bound(glyphs_, std::max(index, 0), {}, &Glyph::Index));
}

int MemoLayout::Scaled(int units) const {
    return Limited(Trunc(units * style_.Scale));
}

int MemoLayout::NeededHeight() const {
    const int textHeight = lines_.back().Top + lines_.back().Height - textArea_.Top;
    const double share = 1 - (style_.Margins.top() + style_.Margins.bottom()) / 100;
    return share > 0 ? Limited(Ceil((textHeight + 2) / share)) : box_.height();
}

TRect MemoLayout::CaretRect(int index) const {
    const Glyph& glyph = GlyphAt(index);
    const Line& line = lines_[glyph.Line];
    const int bottom = line.Top + line.Height;
    return {Scaled(glyph.X), Scaled(bottom - HeightOf(glyph)), Scaled(glyph.X), Scaled(bottom)};
}

int MemoLayout::CaretFromPoint(QPoint point) const {
    auto line = std::prev(lines_.end());
    while (line != lines_.begin() && Scaled(line->Top) >= point.y()) --line;
    int i = line->Last;
    while (i > line->First && point.x() < Scaled(glyphs_[i].X) - 1) --i;
    return glyphs_[i].Index;
}

int MemoLayout::LineStart(int index) const {
    return glyphs_[lines_[GlyphAt(index).Line].First].Index;
}

int MemoLayout::LineEnd(int index) const {
    return glyphs_[lines_[GlyphAt(index).Line].Last].Index;
}

int MemoLayout::IndexInOtherLine(int index, int lineOffset) const {
    const Glyph& from = GlyphAt(index);
    const int number = from.Line + lineOffset;
    if (number < 0 || number >= LineCount()) return index;
    const Line& line = lines_[number];
    const auto glyphs = std::span(glyphs_).subspan(line.First, line.Last - line.First + 1);
    return std::ranges::min(glyphs, {}, [&](const Glyph& glyph) { return std::abs(glyph.X - from.X); }).Index;
}

// One format, ready to draw with at the target's scale.
struct MemoLayout::Ink {
    QFont Font;
    QFontMetrics Metrics;
    QColor Color;
    QColor Ground;
    bool Opaque;
};

void MemoLayout::DrawTo(TCanvas& canvas, QPoint origin, TextRange selection, bool alphaPass) const {
    if (box_.width() <= 1 || box_.height() <= 1) return;
    DrawBox(canvas, origin, alphaPass);

    std::vector<Ink> inks;
    for (const Face& face : faces_) {
        const QFont font = FontOf(face.Format, style_.Scale);
        const TIEVCharFormat& colors = alphaPass ? faces_.back().Format : face.Format;
        inks.push_back({font, QFontMetrics(font), ToQColor(colors.FontColor), ToQColor(colors.BackColor),
                        face.Format.BackStyle == bsSolid});
    }
    const TRect area{Scaled(textArea_.Left), Scaled(textArea_.Top), Scaled(textArea_.Right), Scaled(textArea_.Bottom)};
    const TRect clip = area.Translated(origin.x(), origin.y()).Intersected(canvas.GetClipRect());
    if (clip.IsEmpty()) return;
    canvas.Paint(clip, [&](QPainter& painter) {
        painter.setClipRect(clip.ToQRect(), Qt::IntersectClip);
        painter.translate(origin);
        for (const Line& line : lines_) {
            if (line.Top < textArea_.Bottom) DrawLine(painter, line, inks, selection, canvas.TextAsOutlines);
        }
    });
}

void MemoLayout::DrawBox(TCanvas& canvas, QPoint origin, bool alphaPass) const {
    canvas.Pen = {.Color = alphaPass ? style_.Font.Color : style_.BorderPen.Color, .Style = style_.BorderPen.Style};
    canvas.Brush = style_.BoxBrush;
    canvas.Rectangle(TRect::Sized(origin.x(), origin.y(), Limited(Round(box_.width() * style_.Scale)),
                                  Limited(Round(box_.height() * style_.Scale))));
}

// The ground of the whole line comes first, so that it cannot cut off a slanting letter.
void MemoLayout::DrawLine(QPainter& painter, const Line& line, const std::vector<Ink>& inks, TextRange selection,
                          bool asOutlines) const {
    const int baseline = Scaled(line.Top + line.Height - line.Descent);
    for (int i = line.First; i <= line.Last; ++i) {
        const Glyph& glyph = glyphs_[i];
        const Ink& ink = inks[glyph.Format];
        const bool selected = selection.Contains(glyph.Index);
        if (!selected && (!ink.Opaque || EndsParagraph(glyph))) continue;
        const int left = Scaled(glyph.X);
        const int right = Scaled(i < line.Last ? glyphs_[i + 1].X : glyph.X + glyph.Width);
        painter.fillRect(left, baseline - ink.Metrics.ascent(), right - left, ink.Metrics.height(),
                         selected ? Inverted(ink.Ground) : ink.Ground);
    }
    for (int i = line.First; i <= line.Last; ++i) {
        const Glyph& glyph = glyphs_[i];
        if (EndsParagraph(glyph)) continue;
        const Ink& ink = inks[glyph.Format];
        painter.setFont(ink.Font);
        painter.setPen(selection.Contains(glyph.Index) ? Inverted(ink.Color) : ink.Color);
        DrawTextLine(painter, QPointF(Scaled(glyph.X), baseline),
                     IsControl(CharOf(glyph)) ? QString(u' ') : text_.Text().mid(glyph.Index, glyph.Length),
                     asOutlines);
    }
}

}  // namespace qm

// The canvas's text.

#include <QFontMetrics>
#include <QHashFunctions>
#include <QPaintDevice>
#include <QPainterPath>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "platform/graphics/canvas.h"
#include "platform/scoped.h"

namespace qm {

QSize TCanvas::TextExtent(const QString& text) const {
    const QFontMetrics metrics(Font.ToQFont());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    const QSize extent = TextExtent(text);
    Paint([&](QPainter& painter) {
        painter.translate(x, y);
        painter.rotate(-Font.Orientation / 10.0);
        if (Brush.Style == bsSolid) painter.fillRect(QRect({}, extent), ToQColor(Brush.Color));
        painter.setFont(Font.ToQFont());
        painter.setPen(ToQColor(Font.Color));
        DrawTextLine(painter, QPointF(0, painter.fontMetrics().ascent()), text, TextAsOutlines);
    });
    PenPos = {x + extent.width(), y};
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const QString& text) {
    const QRegion box(rect.ToQRect());
    const ScopedValue clipped(Clip, Clip ? *Clip & box : box);
    const ScopedValue position(PenPos);
    if (Brush.Style == bsSolid) FillRect(rect);
    TextOut(x, y, text);
}

void TCanvas::DrawText(const TRect& rect, int flags, const QString& text) {
    Paint([&](QPainter& painter) {
        painter.setFont(Font.ToQFont());
        painter.setPen(ToQColor(Font.Color));
        painter.setBackground(ToQColor(Brush.Color));
        painter.setBackgroundMode(Brush.Style == bsSolid ? Qt::OpaqueMode : Qt::TransparentMode);
        painter.drawText(rect.ToQRect(), flags, text);
    });
}

namespace {

// An outline depends on nothing but its font, the resolution that sizes a font given in points, and its text. Fonts are
// told apart by `QFont`'s own comparison, as `QFont::key()` leaves out kerning, hinting and the overline.
struct OutlineKey {
    QFont Font;
    int Dpi;
    QString Text;
    bool operator==(const OutlineKey&) const = default;
};

struct OutlineKeyHash {
    std::size_t operator()(const OutlineKey& key) const { return qHashMulti(0, key.Font, key.Dpi, key.Text); }
};

// `addText` lays out a tab as nothing, where Qt's letters go on at the next stop, every 80 pixels from the start; so
// the pieces between tabs are laid out one by one.
QPainterPath OutlineOfLine(const QFont& font, const QString& text) {
    constexpr double kTabStop = 80;
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);  // an underline or a strike-out crosses the letters
    const QFontMetricsF metrics(font);
    double x = 0;
    bool afterTab = false;
    for (const QStringView piece : QStringView(text).split(u'\t')) {
        if (std::exchange(afterTab, true)) x = (std::floor(x / kTabStop) + 1) * kTabStop;
        const QString letters = piece.toString();
        outline.addText(x, 0, font, letters);
        x += metrics.horizontalAdvance(letters);
    }
    return outline;
}

// Laying out a line of text costs far more than filling it, and a memo draws each of its letters alone, so the
// outlines of what was drawn lately are kept. A letter takes some 30 points of 24 bytes, a long line as many megabytes
// as it has thousands of letters, and an editor draws the line anew for each key; so the points are counted too.
const QPainterPath& OutlineOf(const QFont& font, int dpi, const QString& text) {
    constexpr std::size_t kMostKept = 4096;
    constexpr std::size_t kMostPoints = std::size_t{1} << 21;
    thread_local std::unordered_map<OutlineKey, QPainterPath, OutlineKeyHash> kept;
    thread_local std::size_t points = 0;
    OutlineKey key{font, dpi, text};
    if (const auto found = kept.find(key); found != kept.end()) return found->second;
    QPainterPath outline = OutlineOfLine(font, text);
    const auto size = static_cast<std::size_t>(outline.elementCount());
    if (kept.size() >= kMostKept || points + size > kMostPoints) {
        kept.clear();
        points = 0;
    }
    points += size;
    return kept.emplace(std::move(key), std::move(outline)).first->second;
}

}  // namespace

// Aliased letters are drawn as they are: an outline filled without smoothing loses the thin strokes of small ones, and
// the shading that outlines keep the same is that of smooth edges.
void DrawTextLine(QPainter& painter, QPointF origin, const QString& text, bool asOutlines) {
    if (!asOutlines || (painter.font().styleStrategy() & QFont::NoAntialias)) return painter.drawText(origin, text);
    painter.save();
    const ScopeExit restore([&] { painter.restore(); });
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin);
    painter.fillPath(OutlineOf(painter.font(), painter.device()->logicalDpiY(), text), painter.pen().brush());
}

}  // namespace qm

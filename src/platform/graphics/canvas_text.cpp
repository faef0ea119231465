// The canvas's text.

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHashFunctions>
#include <QPaintDevice>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/scoped.h"

namespace qm {

namespace {

struct FontAndText {
    QFont Font;
    QString Text;
    bool operator==(const FontAndText&) const = default;
};

struct FontAndTextHash {
    std::size_t operator()(const FontAndText& key) const { return qHashMulti(0, key.Font, key.Text); }
};

}  // namespace

// Shaping a line to measure it costs about what drawing it from what was kept does, and a text is measured before
// each drawing; so the measures of the lines measured lately are kept too. An editor measures its line anew for each
// key, so their letters are counted as well.
QSize TCanvas::TextExtent(const QString& text) const {
    constexpr std::size_t kMostKept = 8192;
    constexpr qsizetype kMostLetters = qsizetype{4} << 20;
    thread_local std::unordered_map<FontAndText, QSize, FontAndTextHash> kept;
    thread_local qsizetype letters = 0;
    FontAndText key{Font.ToQFont(), text};
    if (const auto found = kept.find(key); found != kept.end()) return found->second;
    const QFontMetrics metrics(key.Font);
    const QSize extent(metrics.horizontalAdvance(text), metrics.height());
    if (kept.size() >= kMostKept || letters + text.size() > kMostLetters) {
        kept.clear();
        letters = 0;
    }
    letters += text.size();
    kept.emplace(std::move(key), extent);
    return extent;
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

// Qt lays out a letter that no installed font holds with a font of boxes, whose raw font has no size.
bool IsBoxFont(const QRawFont& font) {
    return font.pixelSize() <= 0;
}

// A frame of one pixel in a square cell of the font's size: two pixels in from the left of the letter's place and
// from the top of its cell, which ends on the baseline; the inner square runs the other way round, so that the winding
// fill leaves it empty.
void AddHollowBox(QPainterPath& outline, double x, int size) {
    if (size < 7) return outline.addRect(QRectF(x + 2, 2.0 - size, std::max(size - 4, 1), std::max(size - 4, 1)));
    outline.addRect(QRectF(x + 2, 2.0 - size, size - 4, size - 4));
    const QRectF inner(x + 3, 3.0 - size, size - 6, size - 6);
    outline.addPolygon(QPolygonF{inner.topLeft(), inner.bottomLeft(), inner.bottomRight(), inner.topRight()});
    outline.closeSubpath();
}

// The lines that `addText` draws under, over and through letters, across the whole line, at the main font's places.
void AddDecorations(QPainterPath& outline, double x, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    const double thickness = metrics.lineWidth();
    if (font.underline()) outline.addRect(QRectF(x, metrics.underlinePos(), width, thickness));
    if (font.overline()) outline.addRect(QRectF(x, -(metrics.ascent() + 1), width, thickness));
    if (font.strikeOut()) outline.addRect(QRectF(x, -metrics.ascent() / 3, width, thickness));
}

// The outline of a letter from the font of boxes is a solid square where Qt draws a hollow box; so a line with such
// letters is laid out whole, as Qt lays it out for drawing, which puts the runs of right-to-left scripts in their
// place, and each glyph is added from the font that holds it, or as a box.
void AddLetters(QPainterPath& outline, double x, const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    const bool inMainFont = std::ranges::all_of(text.toUcs4(), [&](char32_t c) { return metrics.inFontUcs4(c); });
    if (inMainFont) return outline.addText(x, 0, font, text);

    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (!line.isValid() || std::ranges::none_of(runs, [](const QGlyphRun& run) { return IsBoxFont(run.rawFont()); })) {
        return outline.addText(x, 0, font, text);
    }
    const int size = QFontInfo(font).pixelSize();
    for (const QGlyphRun& run : runs) {
        const QRawFont letters = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> places = run.positions();
        for (qsizetype i = 0; i < std::min(glyphs.size(), places.size()); ++i) {
            const QPointF place(x + places[i].x(), places[i].y() - line.ascent());
            if (IsBoxFont(letters)) {
                AddHollowBox(outline, place.x(), size);
            } else {
                outline.addPath(letters.pathForGlyph(glyphs[i]).translated(place));
            }
        }
    }
    AddDecorations(outline, x, font, line.naturalTextWidth());
}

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
        AddLetters(outline, x, font, letters);
        x += metrics.horizontalAdvance(letters);
    }
    return outline;
}

// A line of text drawn as it reaches the device: its letters, its ink, the resolution that sizes a font given in
// points, and the device transform less its whole pixels (the scale, the turn and the place within a pixel). Fonts
// are told apart by `QFont`'s own comparison, as `QFont::key()` leaves out kerning, hinting and the overline.
struct DrawnTextKey {
    QFont Font;
    int Dpi;
    QString Text;
    QRgb Ink;
    std::array<double, 6> Place;
    bool operator==(const DrawnTextKey&) const = default;
};

struct DrawnTextKeyHash {
    std::size_t operator()(const DrawnTextKey& key) const {
        return qHashMulti(0, key.Font, key.Dpi, key.Text, key.Ink, key.Place[0], key.Place[1], key.Place[2],
                          key.Place[3], key.Place[4], key.Place[5]);
    }
};

// The filled letters, premultiplied, with the place of their first pixel from the whole pixel of the origin.
struct DrawnText {
    QImage Letters;
    QPoint Offset;
    std::vector<std::pair<int, int>> Inked;  // of each row, the columns from its first inked pixel to past its last
};

std::vector<std::pair<int, int>> InkedColumns(const QImage& letters) {
    std::vector<std::pair<int, int>> inked(static_cast<std::size_t>(letters.height()), {0, 0});
    for (int y = 0; y < letters.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(letters.constScanLine(y));
        int first = 0;
        int end = letters.width();
        while (first < end && row[first] == 0) ++first;
        while (end > first && row[end - 1] == 0) --end;
        inked[static_cast<std::size_t>(y)] = {first, end};
    }
    return inked;
}

// Larger letters are filled straight onto the device, which clips them, rather than kept.
constexpr qint64 kMostKeptPixels = qint64{1} << 20;

QTransform PlaceOf(const DrawnTextKey& key) {
    const auto& m = key.Place;
    return {m[0], m[1], m[2], m[3], m[4], m[5]};
}

DrawnText FillLetters(const QPainterPath& outline, const QTransform& place, QRgb ink) {
    const QRect bounds = place.mapRect(outline.controlPointRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (outline.isEmpty() || bounds.isEmpty()) return {};
    QImage letters(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    letters.fill(Qt::transparent);
    QPainter painter(&letters);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(place * QTransform::fromTranslate(-bounds.left(), -bounds.top()));
    painter.fillPath(outline, QColor::fromRgba(ink));
    std::vector<std::pair<int, int>> inked = InkedColumns(letters);
    return {std::move(letters), bounds.topLeft(), std::move(inked)};
}

// Laying out and filling a line of text costs far more than copying its pixels, and a view draws the same texts at
// every repaint; so the lines drawn lately are kept as they were drawn. A memo draws each letter alone, and an editor
// draws its line anew for each key, so the pixels are counted too.
const DrawnText* DrawnTextOf(DrawnTextKey key, const QPainterPath*& outlineIfLarge) {
    constexpr std::size_t kMostKept = 8192;
    constexpr qint64 kMostBytes = qint64{64} << 20;
    thread_local std::unordered_map<DrawnTextKey, DrawnText, DrawnTextKeyHash> kept;
    thread_local qint64 bytes = 0;
    thread_local QPainterPath large;
    if (const auto found = kept.find(key); found != kept.end()) return &found->second;

    QPainterPath outline = OutlineOfLine(key.Font, key.Text);
    const QTransform place = PlaceOf(key);
    const QRectF extent = place.mapRect(outline.controlPointRect());
    if (extent.width() * extent.height() > static_cast<double>(kMostKeptPixels)) {
        large = std::move(outline);
        outlineIfLarge = &large;
        return nullptr;
    }
    DrawnText drawn = FillLetters(outline, place, key.Ink);
    const qint64 size = drawn.Letters.sizeInBytes() + key.Text.size() * qint64{sizeof(QChar)} +
                        static_cast<qint64>(drawn.Inked.size() * sizeof(drawn.Inked[0])) + 256;
    if (kept.size() >= kMostKept || bytes + size > kMostBytes) {
        kept.clear();
        bytes = 0;
    }
    bytes += size;
    return &kept.emplace(std::move(key), std::move(drawn)).first->second;
}

// Qt blends onto pixels of three bytes by way of four, which costs several times the blend itself; so letters that a
// painter would lay plainly over such a picture, clipped at most to a rectangle, are blended here, with the same
// arithmetic for every pixel: d + s - d x a / 255, rounded.
bool BlendOnto24Bit(QPainter& painter, QPoint at, const DrawnText& drawn) {
    QPaintDevice* device = painter.device();
    if (device->devType() != QInternal::Image || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0 || !painter.deviceTransform().isIdentity()) {
        return false;
    }
    const auto& picture = *static_cast<const QImage*>(device);
    if (picture.format() != QImage::Format_BGR888 && picture.format() != QImage::Format_RGB888) return false;
    QRect area = picture.rect() & QRect(at, drawn.Letters.size());
    if (painter.hasClipping()) {
        const QRegion clip = painter.clipRegion();
        if (clip.rectCount() > 1) return false;
        area &= clip.boundingRect();
    }
    if (area.isEmpty()) return true;
    const bool bgr = picture.format() == QImage::Format_BGR888;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto [first, end] = drawn.Inked[static_cast<std::size_t>(y - at.y())];
        const int left = std::max(area.left(), at.x() + first);
        const int right = std::min(area.right() + 1, at.x() + end);
        const auto* from = reinterpret_cast<const QRgb*>(drawn.Letters.constScanLine(y - at.y())) + (left - at.x());
        // Written as the painter writes, without detaching the picture from its copies.
        auto* to = const_cast<std::uint8_t*>(picture.constScanLine(y)) + std::size_t{3} * left;
        for (int x = 0; x < right - left; ++x, to += 3) {
            const QRgb pixel = from[x];
            const unsigned alpha = qAlpha(pixel);
            if (alpha == 0) continue;
            const unsigned rest = 255 - alpha;
            const auto blend = [rest](std::uint8_t under, unsigned over) {
                return static_cast<std::uint8_t>(over + (under * rest + 127) / 255);
            };
            to[bgr ? 2 : 0] = blend(to[bgr ? 2 : 0], qRed(pixel));
            to[1] = blend(to[1], qGreen(pixel));
            to[bgr ? 0 : 2] = blend(to[bgr ? 0 : 2], qBlue(pixel));
        }
    }
    return true;
}

}  // namespace

// Aliased letters are drawn as they are: an outline filled without smoothing loses the thin strokes of small ones, and
// the shading that outlines keep the same is that of smooth edges.
void DrawTextLine(QPainter& painter, QPointF origin, const QString& text, bool asOutlines) {
    if (!asOutlines || (painter.font().styleStrategy() & QFont::NoAntialias)) return painter.drawText(origin, text);
    const QBrush ink = painter.pen().brush();
    const QTransform device = QTransform::fromTranslate(origin.x(), origin.y()) * painter.deviceTransform();
    painter.save();
    const ScopeExit restore([&] { painter.restore(); });
    painter.setRenderHint(QPainter::Antialiasing);
    if (ink.style() != Qt::SolidPattern || device.type() > QTransform::TxShear) {
        painter.translate(origin);
        return painter.fillPath(OutlineOfLine(painter.font(), text), ink);
    }

    const double wholeX = std::floor(device.dx());
    const double wholeY = std::floor(device.dy());
    DrawnTextKey key{
        painter.font(),
        painter.device()->logicalDpiY(),
        text,
        ink.color().rgba(),
        {device.m11(), device.m12(), device.m21(), device.m22(), device.dx() - wholeX, device.dy() - wholeY}};
    const QPainterPath* large = nullptr;
    const DrawnText* drawn = DrawnTextOf(std::move(key), large);
    if (large) {
        painter.resetTransform();
        painter.setTransform(device);
        return painter.fillPath(*large, ink);
    }
    if (drawn->Letters.isNull()) return;
    const QPoint at = drawn->Offset + QPoint(static_cast<int>(wholeX), static_cast<int>(wholeY));
    painter.resetTransform();
    if (!BlendOnto24Bit(painter, at, *drawn)) painter.drawImage(at, drawn->Letters);
}

}  // namespace qm

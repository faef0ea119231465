// The player's text.
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QtMath>
#include <algorithm>

#include "imageio/metafile/player.h"
#include "platform/arithmetic.h"

namespace qm::metafile {
namespace {

// [MS-WMF] 2.1.2.3
constexpr std::uint32_t kUpdatePosition = 0x01;
constexpr std::uint32_t kRight = 0x02;
constexpr std::uint32_t kCenter = 0x06;
constexpr std::uint32_t kBottom = 0x08;
constexpr std::uint32_t kBaseline = 0x18;

constexpr int kLargestFont = 8000;
// The painter keeps a picture of every glyph it draws, as large as the glyph; above this, in pixels of the target,
// letters are filled as outlines, which cost no more than the target does.
constexpr double kLargestCachedGlyph = 2048;
constexpr double kMostStretch = 16;
constexpr double kWidestAdvance = 32'000;

// How long the transform makes a step along each axis.
QSizeF ScaleOf(const QTransform& transform) {
    return {std::hypot(transform.m11(), transform.m12()), std::hypot(transform.m21(), transform.m22())};
}

QFont FontAt(const Font& font, double scale) {
    TFont face = font.Face;
    if (face.Height != 0) {
        const int pixels = std::clamp(Round(std::abs(face.Height * scale)), 1, kLargestFont);
        face.Height = face.Height < 0 ? -pixels : pixels;
    }
    if (font.IsSymbol()) face.Name = "Times New Roman";
    face.Style.Set(fsUnderline, false);  // the lines are drawn in one piece, under all the characters
    face.Style.Set(fsStrikeOut, false);
    face.Antialias = false;
    return face.ToQFont();
}

double AverageWidth(const QFontMetricsF& metrics) {
    const QString letters = "abcdefghijklmnopqrstuvwxyz ";
    return metrics.horizontalAdvance(letters) / letters.size();
}

// Pieces of text along a baseline, in pixels of the font.
struct Line {
    std::vector<std::pair<double, QString>> Pieces;
    double Width = 0;
};

Line LayOut(const QString& text, const std::vector<double>& advances, double scale, const QFontMetricsF& metrics) {
    if (std::ssize(advances) != text.size()) return {{{0, text}}, metrics.horizontalAdvance(text)};
    Line line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool joins = i > 0 && (text[i].isLowSurrogate() || text[i].isMark());
        if (!joins) line.Pieces.emplace_back(line.Width, QString());
        line.Pieces.back().second += text[i];
        if (const double step = advances[i] * scale; std::abs(step) < kWidestAdvance) line.Width += step;
    }
    return line;
}

// From the reference point to the start of the baseline.
QPointF AlignmentShift(std::uint32_t align, const Line& line, const QFontMetricsF& metrics) {
    QPointF shift(0, metrics.ascent());
    if ((align & kCenter) == kCenter) shift.setX(-line.Width / 2);
    if ((align & kCenter) == kRight) shift.setX(-line.Width);
    if ((align & kBaseline) == kBaseline) shift.setY(0);
    if ((align & kBaseline) == kBottom) shift.setY(-metrics.descent());
    return {std::round(shift.x()), std::round(shift.y())};
}

QPainterPath RulesOf(TFontStyles style, const Line& line, const QFontMetricsF& metrics) {
    QPainterPath rules;
    const double thickness = std::max(metrics.lineWidth(), 1.0);
    if (style.Has(fsUnderline)) rules.addRect(0, metrics.underlinePos(), line.Width, thickness);
    if (style.Has(fsStrikeOut)) rules.addRect(0, -metrics.strikeOutPos(), line.Width, thickness);
    return rules;
}

}  // namespace

// The page's mapping sizes letters, but unlike the world transform neither mirrors nor stretches them.
QTransform Player::BaselineTransform(QPointF origin, const QFontMetricsF& metrics) const {
    const Font& font = State.CurrentFont;
    const QTransform transform = Transform();
    const QSizeF world = ScaleOf(State.Map.World * deviceToPicture_);
    const double stretch = font.Width == 0 ? world.width() / world.height()
                                           : std::abs(font.Width * ScaleOf(transform).width()) / AverageWidth(metrics);
    const double forward = std::copysign(1, State.Map.PageToDevice().m11());
    const double turn = qRadiansToDegrees(std::atan2(forward * transform.m12(), forward * transform.m11()));

    const QPointF pixel = ToPixel(origin);
    QTransform baseline = QTransform::fromTranslate(pixel.x(), pixel.y());
    if (std::isfinite(turn)) baseline.rotate(turn - font.Face.Orientation / 10.0);
    // Letters that are scaled lose their hinting, which a slight stretch is not worth.
    if (std::abs(stretch - 1) > 0.05) baseline.scale(std::clamp(stretch, 1 / kMostStretch, kMostStretch), 1);
    return baseline;
}

void Player::DrawText(const TextRun& run) {
    const QRegion box = run.Options == 0 ? QRegion() : ToPixels({run.Box}, Transform());
    if (run.Options & TextRun::kOpaque) {
        for (const QRect& rect : box) painter_.fillRect(rect, Resolve(State.BackgroundColor));
    }
    // Only an application with a screen, if just an imaginary one, has fonts.
    if (run.Text.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;

    const bool followsPosition = State.TextAlign & kUpdatePosition;
    const QSizeF scale = ScaleOf(Transform());
    const QFont font = FontAt(State.CurrentFont, scale.height());
    const QFontMetricsF metrics(font);
    QTransform baseline = BaselineTransform(followsPosition ? State.Position : run.Origin, metrics);
    const double advanceScale = scale.width() / ScaleOf(baseline).width();
    const Line line = LayOut(State.CurrentFont.ToUnicode(run.Text), run.Advances, advanceScale, metrics);
    const QPointF shift = AlignmentShift(State.TextAlign, line, metrics);
    if (followsPosition) MoveTo(Transform().inverted().map(baseline.map(QPointF(line.Width + 2 * shift.x(), 0))));
    baseline.translate(shift.x(), shift.y());

    QPainterPath outlines = RulesOf(State.CurrentFont.Face.Style, line, metrics);
    const QSizeF turned = ScaleOf(baseline);
    const bool asOutlines =
        gathering_ || metrics.height() * std::max(turned.width(), turned.height()) > kLargestCachedGlyph;
    if (asOutlines) {
        for (const auto& [x, piece] : line.Pieces) outlines.addText(x, 0, font, piece);
    }
    if (gathering_) return Draw(baseline.map(outlines), true);
    painter_.save();
    if (run.Options & TextRun::kClipped) painter_.setClipRegion(box & State.Clip);
    painter_.setTransform(baseline);
    if (State.Background == BackgroundMode::Opaque) {
        painter_.fillRect(QRectF(0, -metrics.ascent(), line.Width, metrics.height()), Resolve(State.BackgroundColor));
    }
    painter_.setFont(font);
    painter_.setPen(Resolve(State.TextColor));
    painter_.fillPath(outlines, painter_.pen().color());
    for (const auto& [x, piece] : line.Pieces) {
        if (asOutlines || deadline_.hasExpired()) break;
        painter_.drawText(QPointF(x, 0), piece);
    }
    painter_.restore();
}

}  // namespace qm::metafile

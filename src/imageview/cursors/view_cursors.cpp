#include "imageview/cursors/view_cursors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <map>

namespace qm {
namespace {

constexpr int kCursorSize = 32;
constexpr TCursor kFirstCursor = 1778;

// SVG path data on a grid of 32 x 32 whose whole numbers are the centres of pixels.
struct Glyph {
    QPoint HotSpot;
    const char* Body;        // white with a black outline
    const char* Lines;       // black with a white halo
    const char* Badge = "";  // further lines
    int Turn = 0;            // degrees clockwise about the centre
};

constexpr QPoint kMiddle{15, 15};
constexpr auto kLens = "M12 4a8 8 0 1 0 .01 0zM17 19l2-2l9 8l-3 3z";
constexpr auto kThinCross = "M15 5v8m0 4v8M5 15h8m4 0h8";
constexpr auto kThickCross = "M14 6h2v8h8v2h-8v8h-2v-8h-8v-2h8z";
constexpr auto kPlus = "M21 24h6m-3-3v6";
constexpr auto kMinus = "M21 24h6";
constexpr auto kDoubleArrow = "M4 15l6-5v4h10v-4l6 5l-6 5v-4h-10v4z";
constexpr auto kFourArrows = "M15 3l4 5h-3v6h6v-3l5 4l-5 4v-3h-6v6h3l-4 5l-4-5h3v-6h-6v3l-5-4l5-4v3h6v-6h-3z";
constexpr auto kBentArrow = "M25 9l-6-5v4q-11 0-11 11h-4l5 6l5-6h-4q0-9 9-9v4z";
constexpr auto kHand = "M11 26l-6-9q0-3 3-1l2 2v-10q1.5-2 3 0v-2q1.5-2 3 0v1q1.5-2 3 0v3q1.5-2 3 0v10l-2 6z";

// By id, from kFirstCursor on.
constexpr Glyph kGlyphs[] = {
    {{12, 12}, kLens, "M8 12h8"},                                                        // zoom out
    {{12, 12}, kLens, "M8 12h8m-4-4v8"},                                                 // zoom in
    {kMiddle, "", "M15 1v28M1 15h28"},                                                   // long cross
    {{6, 24}, "M4 20l13-13l8 8l-10 10h-6z", "M10 14l8 8"},                               // eraser
    {kMiddle, kHand, "M13 8v6m3-7v7m3-4v4"},                                             // hand
    {{5, 26}, "M5 26l2-7l14-14l5 5l-14 14z", "M7 19l5 5"},                               // pen
    {kMiddle, "", "M15 10v10M10 15h10"},                                                 // short cross
    {kMiddle, "", kThinCross},                                                           // cross
    {kMiddle, kDoubleArrow, "", "", 45},                                                 // resize, falling diagonal
    {kMiddle, kDoubleArrow, "", "", 90},                                                 // resize, vertical
    {kMiddle, kDoubleArrow, "", "", -45},                                                // resize, rising diagonal
    {kMiddle, kDoubleArrow, ""},                                                         // resize, horizontal
    {kMiddle, kFourArrows, ""},                                                          // move
    {kMiddle, "", kThinCross, kPlus},                                                    // cross, adding
    {kMiddle, "", kThinCross, kMinus},                                                   // cross, removing
    {kMiddle, kThickCross, ""},                                                          // thick cross
    {kMiddle, kThickCross, kPlus},                                                       // thick cross, adding
    {kMiddle, kThickCross, kMinus},                                                      // thick cross, removing
    {kMiddle, kThickCross, kMinus},                                                      // the same
    {kMiddle, "", kThinCross, "M20 28l8-8"},                                             // line
    {kMiddle, "", kThinCross, "M20 21h9v7h-9z"},                                         // box
    {{5, 26}, "M8 15l9-9l10 10l-9 9zM5 18q-4 8 0 8t0-8z", "M8 15h18M17 11v-8"},          // paint bucket
    {kMiddle, "", kThinCross, "M20 25a4.5 3.5 0 1 0 0-.01z"},                            // ellipse
    {kMiddle, "", kThinCross, "M20 28l3-7l3 6l3-6"},                                     // polyline
    {kMiddle, "", kThinCross, "M20 28l8-8m-5 0h5v5"},                                    // arrow
    {kMiddle, "", "M15 7v16M12 6h2m2 0h2M12 24h2m2 0h2", "M21 29l4-9l4 9m-7-3h6"},       // text
    {kMiddle, "", kThinCross, "M20 20h9v6h-5l-3 3v-3h-1z"},                              // balloon
    {{5, 26}, "M5 26l1-4l12-12l3 3l-12 12zM19 9l4-4q4-1 3 3l-4 4z", "M16 8l7 7"},        // pipette
    {{5, 26}, "M5 26l1-4l12-12l3 3l-12 12zM19 9l4-4q4-1 3 3l-4 4z", "M16 8l7 7"},        // the same
    {{8, 8}, "M11 13l2-2l14 14l-2 2z", "M8 2v3m0 6v3M2 8h3m6 0h3"},                      // wand
    {kMiddle, "", kThinCross, "M20 23v-2h2m2 0h1m2 0h2v2m0 3v2h-2m-2 0h-1m-2 0h-2v-2"},  // select an area
    {kMiddle, "", kThinCross, "M22 26q-4-6 3-6t1 6q-5 0-5 3"},                           // lasso
    {kMiddle, "", kThinCross, "M22 19v8h8M19 22h8v8"},                                   // crop
    {kMiddle, kBentArrow, "", "", 270},                                                  // rotate, lower left
    {kMiddle, kBentArrow, "", "", 90},                                                   // upper right
    {kMiddle, kBentArrow, "", "", 180},                                                  // lower right
    {kMiddle, kBentArrow, ""},                                                           // upper left
};
static_assert(kFirstCursor + std::ssize(kGlyphs) - 1 == crIERotateNW);

QCursor Draw(const Glyph& glyph) {
    const QString lines = QString(glyph.Lines) + glyph.Badge;
    const QString svg = QStringLiteral(R"svg(
        <svg xmlns="http://www.w3.org/2000/svg" viewBox="-.5 -.5 32 32">
          <g transform="rotate(%1 15 15)" fill="none" stroke-linecap="square" stroke-linejoin="round">
            <path d="%2 %3" stroke="#fff" stroke-width="3"/>
            <path d="%2" fill="#fff" stroke="#000"/>
            <path d="%3" stroke="#000"/>
          </g>
        </svg>)svg")
                            .arg(QString::number(glyph.Turn), glyph.Body, lines);
    const double scale = qGuiApp->devicePixelRatio();
    QPixmap picture(QSize(kCursorSize, kCursorSize) * scale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QSvgRenderer(svg.toUtf8()).render(&painter);
    painter.end();
    picture.setDevicePixelRatio(scale);
    return QCursor(picture, glyph.HotSpot.x(), glyph.HotSpot.y());
}

// Emptied with the application, which the cursors' pictures must not outlive.
std::map<TCursor, QCursor>& KnownCursors() {
    static std::map<TCursor, QCursor> cursors;
    if (cursors.empty()) {
        cursors = {{crNone, Qt::BlankCursor},
                   {crCross, Qt::CrossCursor},
                   {crIBeam, Qt::IBeamCursor},
                   {crHourGlass, Qt::WaitCursor},
                   {crHandPoint, Qt::PointingHandCursor}};
        qAddPostRoutine([] { cursors.clear(); });
    }
    return cursors;
}

}  // namespace

QCursor CursorById(TCursor id) {
    auto& cursors = KnownCursors();
    if (const auto known = cursors.find(id); known != cursors.end()) return known->second;
    if (id < kFirstCursor || id >= kFirstCursor + std::ssize(kGlyphs)) return Qt::ArrowCursor;
    return cursors[id] = Draw(kGlyphs[id - kFirstCursor]);
}

void RegisterCursor(TCursor id, const QCursor& cursor) {
    KnownCursors()[id] = cursor;
}

TCursor ResizeCursorFor(Grip grip) {
    switch (grip) {
        case Grip::TopRight:
        case Grip::BottomLeft: return crIESizeNESW;
        case Grip::Left:
        case Grip::Right: return crIESizeWE;
        case Grip::Top:
        case Grip::Bottom: return crIESizeNS;
        default: return crIESizeNWSE;
    }
}

TCursor AddingCursorFor(TCursor cursor) {
    if (cursor == crIECross) return crIECrossPlus;
    return cursor == crIEThickCross ? crIEThickCrossPlus : cursor;
}

}  // namespace qm

#include "document/objects/painting/text_painters.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPainter>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QtMath>
#include <cmath>

#include "document/objects/object_geometry.h"
#include "imagecore/library/load_budget.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

void DrawTextIn(PaintJob& job, const TRect& box, int indent) {
    const QPoint start = box.TopLeft() + TextOffset(job.Canvas.GetCanvas(), job.Object.Text.Text(),
                                                    job.Object.TextAlign, box.Size(), indent);
    job.Canvas.Brush.SetStyle(bsClear);
    job.Canvas.TextOutClipped(box, start.x(), start.y(), job.Object.Text.Text());
}

QStringList Graphemes(const QString& text) {
    QStringList graphemes;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0; finder.toNextBoundary() > 0; start = finder.position()) {
        graphemes.append(text.mid(start, finder.position() - start));
    }
    return graphemes;
}

// In tenths of a degree.
int HeadingAngle(QPointF step) {
    if (std::abs(step.x()) < 0.01) return step.y() > 0 ? 2700 : 900;
    const double angle = std::atan(-step.y() / step.x()) + (step.x() < 0 ? std::numbers::pi : 0);
    return Trunc(angle * 1800 / std::numbers::pi + 0.5);
}

// The middle of the character's baseline goes to `place`.
void IEDrawPathChar(PaintJob& job, const QString& character, QPoint place, int angle) {
    const QFont font = job.Canvas.GetFont().ToQFont();
    const QFontMetrics metrics(font);
    const QPoint origin(-metrics.horizontalAdvance(character) / 2, 0);
    const QTransform turn = QTransform::fromTranslate(place.x(), place.y()).rotate(angle / -10.0);
    job.Canvas.GetCanvas().Paint([&](QPainter& painter) {
        painter.setTransform(turn, true);
        painter.setFont(font);
        painter.setPen(ToQColor(job.Object.PenColor));
        DrawTextLine(painter, origin, character, job.Canvas.GetCanvas().TextAsOutlines);
    });
    job.Cover(TRect::From(turn.mapRect(metrics.boundingRect(character).translated(origin))).Inflated(1, 1));
}

// The characters are spread evenly over the length of the path.
void DrawTextOnPath(PaintJob& job) {
    const QSize box = job.Corners.Ordered().Size();
    QPolygonF path;
    double length = 0;
    for (const QPointF fraction : job.Object.TextPath) {
        const QPointF point(fraction.x() * box.width(), fraction.y() * box.height());
        if (!path.isEmpty()) length += QLineF(path.back(), point).length();
        path.append(point);
    }
    const QStringList characters = Graphemes(job.Object.Text.Text());
    if (characters.isEmpty()) return;
    const int step = Trunc(length / static_cast<double>(characters.size()));

    auto character = characters.begin();
    QPointF current = path.front();
    double gathered = 0;
    for (const QPointF target : path.sliced(1)) {
        gathered += QLineF(current, target).length();
        for (; gathered >= step && gathered > 0 && character != characters.end(); gathered -= step) {
            const QPointF move = (target - current) * (step / gathered);
            const int fixedAngle = job.Object.TextPathAngle;
            IEDrawPathChar(job, *character++, job.Start() + TruncOffset(current),
                           fixedAngle == TIEVObjRecord::kAlongPath ? HeadingAngle(move) : fixedAngle);
            current += move;
        }
        current = target;
    }
}

void DrawLabelBox(PaintJob& job, const TRect& label) {
    TIECanvas& canvas = job.Canvas;
    canvas.Brush.SetColor(job.Object.LabelBrushColor);
    canvas.Brush.SetStyle(job.Object.LabelBrushStyle);
    canvas.Pen.SetStyle(job.Object.LabelBorder == ielNoBorder ? psClear : psSolid);
    TRect box = WithLastPixel(label);
    if (job.Object.LabelBorder == ielEllipse) {
        box = box.Inflated(0, label.Height());
        canvas.Ellipse(box);
    } else if (job.Object.LabelBorder == ielRoundRect) {
        canvas.RoundRect(box, {10, 10});
    } else {
        canvas.Rectangle(box);
    }
    job.Cover(box);
}

}  // namespace

QPoint TextOffset(const TCanvas& canvas, const QString& line, TIEAlignment align, QSize box, int indent) {
    const QSize text = canvas.TextExtent(line);
    const double angle = qDegreesToRadians(canvas.Font.Orientation / 10.0);
    const double sine = std::sin(angle);
    const double cosine = std::cos(angle);
    const int dy = Trunc(sine * text.width() + box.height() - cosine * text.height()) / 2;
    switch (align) {
        case iejLeft: return {std::abs(Trunc(sine * text.height())) + indent, dy};
        case iejRight: return {Trunc(box.width() - cosine * text.width()) - indent, dy};
        default: return {Trunc(box.width() - cosine * text.width() - sine * text.height()) / 2, dy};
    }
}

int TextIndentOf(const TIEVObjRecord& text, double zoom) {
    return text.PenStyle == psClear ? 0 : LimitCoordinate(Round(zoom * (text.PenWidth + 1)));
}

TFont ZoomedFontOf(const TIEVObjRecord& text, double zoom, int boxHeight) {
    TFont font = text.Font();
    font.Height = font.Height == 0 ? boxHeight : ScaledFontHeight(font.Height, zoom);
    return font;
}

MemoStyle MemoStyleOf(const TIEVObjRecord& memo, double scale) {
    return {.Font = memo.Font(),
            .CharBrush = {memo.BrushColor, memo.MemoTextBrushStyle},
            .Align = memo.TextAlign,
            .FixedFormat = memo.MemoFixedFormat,
            .BoxBrush = {memo.BrushColor, memo.BrushStyle},
            .BorderPen = {.Color = memo.MemoBorderColor, .Style = memo.MemoBorderStyle},
            .Margins = {memo.MemoMarginLeft, memo.MemoMarginTop, memo.MemoMarginRight, memo.MemoMarginBottom},
            .LineSpacing = memo.MemoLineSpacing,
            .FixedLineHeight = memo.MemoFixedLineHeight,
            .Scale = scale};
}

void DrawTextObject(PaintJob& job) {
    const TIEVObjRecord& object = job.Object;
    job.Canvas.GetFont() = ZoomedFontOf(object, job.ZoomY(), job.Corners.Height());
    if (!object.TextPath.empty()) return DrawTextOnPath(job);
    job.Canvas.Rectangle(job.Box());
    DrawTextIn(job, job.Corners, TextIndentOf(object, job.ZoomX()));
}

void DrawMemoObject(PaintJob& job, bool drawingAlpha) {
    const QSize box = WithLastPixel(job.Object.Rect()).Size();
    const QPoint origin = job.Corners.Ordered().TopLeft();
    const int length = job.Object.Text.Length();
    const LoadBudget::Share laidOut =
        LoadBudget::Current().Take(LoadPart::Text, static_cast<double>(length) * kLaidOutBytesOfACharacter,
                                   QString("The layout of a memo of %1 characters").arg(length));
    const MemoLayout layout(job.Object.Text, MemoStyleOf(job.Object, job.ZoomY()), box);
    layout.DrawTo(job.Canvas.GetCanvas(), origin, {}, drawingAlpha);
    job.Cover(origin + TruncOffset(QPointF(box.width(), box.height()) * job.ZoomY()));
}

// The box lies on the far side of its end of the line.
TRect DrawLineLabel(PaintJob& job) {
    const bool atEnd = job.Object.LabelPosition == ielAtEnd;
    const QPoint anchor = atEnd ? job.End() : job.Start();
    const QPoint other = atEnd ? job.Start() : job.End();
    job.Canvas.GetFont() = ZoomedFontOf(job.Object, job.ZoomY(), 0);
    const QSize size = job.Canvas.GetCanvas().TextExtent(job.Object.Text.Text());
    const TRect label =
        TRect::Sized(anchor.x() - (anchor.x() < other.x() ? size.width() : 0),
                     anchor.y() - (anchor.y() < other.y() ? size.height() : 0), size.width(), size.height());
    DrawLabelBox(job, label);
    DrawTextIn(job, label, 0);
    return label;
}

}  // namespace qm

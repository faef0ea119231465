#include "document/objects/painting/object_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "document/objects/object_geometry.h"
#include "document/objects/painting/measure_painters.h"
#include "document/objects/painting/text_painters.h"
#include "imagecore/bitmap/bitmap.h"
#include "imagecore/library/load_budget.h"
#include "platform/arithmetic.h"
#include "platform/graphics/platform_bitmap.h"

namespace qm {
namespace {

void DrawLineEndShape(PaintJob& job, TIEShape shape, QPoint end, QPoint otherEnd) {
    if (shape != iesInArrow && shape != iesOutArrow) return;
    const QPointF inward = Direction(end, otherEnd);
    const QPoint inner = end + TruncOffset(inward * Trunc(job.Object.ShapeHeight * job.ZoomY()));
    const QPoint wing = TruncOffset(Normal(inward) * (Trunc(job.Object.ShapeWidth * job.ZoomX()) / 2.0));
    const QPoint base = shape == iesInArrow ? end : inner;
    const std::array triangle{base + wing, base - wing, shape == iesInArrow ? inner : end};
    job.Canvas.Polygon(triangle);
    for (const QPoint corner : triangle) job.Cover(corner);
}

void DrawLineObject(PaintJob& job) {
    job.DrawLine(job.Start(), job.End());
    DrawLineEndShape(job, job.Object.BeginShape, job.Start(), job.End());
    DrawLineEndShape(job, job.Object.EndShape, job.End(), job.Start());
}

void DrawArcObject(PaintJob& job) {
    const TIEVObjRecord& arc = job.Object;
    // The two ends of a whole turn coincide, which the canvas would take for no arc at all.
    if (std::abs(arc.ArcEndAngle - arc.ArcStartAngle) >= 2 * std::numbers::pi) {
        job.Canvas.Brush.SetStyle(bsClear);
        return job.Canvas.Ellipse(job.Box());
    }
    const auto pointAt = [&](double angle) {
        const double halfWidth = job.Corners.Width() / 2.0;
        const double halfHeight = job.Corners.Height() / 2.0;
        return job.Start() +
               TruncOffset({std::cos(angle) * halfWidth + halfWidth, std::sin(angle) * halfHeight + halfHeight});
    };
    job.Canvas.Arc(job.Box(), pointAt(arc.ArcStartAngle), pointAt(arc.ArcEndAngle));
    job.Cover(job.Box().Ordered().Inflated(1, 1));
}

// A hand draws some thousands of points. Beyond that a line is stroked in runs that meet at shared points, since
// the stroker holds hundreds of bytes for every point of its path and takes its time: each run is counted in the
// load's budget and starts within the load's time.
constexpr std::size_t kPointsOfARun = 16384;
constexpr double kStrokedBytesOfAPoint = 1024;
constexpr double kFilledBytesOfAPoint = 128;

void DrawPolylineObject(PaintJob& job) {
    if (job.Object.PolyPoints.empty() || job.Object.PolyBaseRect.Size().isNull()) return;
    const std::size_t count = job.Object.PolyPoints.size();
    const bool closed = job.Object.PolyClosed;
    const bool inRuns = count > kPointsOfARun;
    LoadBudget& budget = LoadBudget::Current();
    const QString what = QString("The drawing of a polyline of %1 points").arg(count);
    const double strokedPoints = static_cast<double>(std::min(count, kPointsOfARun + 1));
    const double filledPoints = closed && inRuns ? static_cast<double>(count) : 0;
    const LoadBudget::Share drawing =
        budget.Take(LoadPart::Canvas,
                    static_cast<double>(count) * sizeof(QPoint) + strokedPoints * kStrokedBytesOfAPoint +
                        filledPoints * kFilledBytesOfAPoint,
                    what);
    const std::vector<QPoint> points = job.Options.Mapping.PolyDrawPoints(job.Object);
    if (!inRuns && closed) {
        job.Canvas.Polygon(points);
    } else if (!inRuns) {
        job.Canvas.Polyline(points);
    } else {
        const std::span<const QPoint> all(points);
        for (std::size_t start = 0; start + 1 < all.size(); start += kPointsOfARun) {
            budget.RequireTime(what);
            job.Canvas.Polyline(all.subspan(start, std::min(kPointsOfARun + 1, all.size() - start)));
        }
        if (closed) {
            budget.RequireTime(what);
            job.Canvas.Polyline(std::array{points.back(), points.front()});
            const TPenStyle style = job.Canvas.Pen.GetStyle();
            job.Canvas.Pen.SetStyle(psClear);
            job.Canvas.Polygon(points);
            job.Canvas.Pen.SetStyle(style);
        }
    }
    for (const QPoint point : points) job.Cover(point);
}

void IEDrawBitmapBorder(TBitmap& bitmap, const TRect& outer, const TRect& inner, TColor color) {
    TCanvas canvas(bitmap);
    canvas.Brush = {.Color = color};
    canvas.FillRegion(QRegion(outer.ToQRect()) - (inner.IsEmpty() ? QRect() : inner.ToQRect()));
}

void DrawMissingPicture(TCanvas& canvas, const TRect& box) {
    canvas.Rectangle(box);
    canvas.Polyline(std::array{box.TopLeft(), QPoint(box.Right - 1, box.Bottom - 1)});
    canvas.Polyline(std::array{QPoint(box.Right - 1, box.Top), QPoint(box.Left, box.Bottom - 1)});
}

// The stretch into the buffer filters all of a picture, however little of it shows.
bool IsTooLargeToFilter(const TRect& box, const TBitmap& target) {
    constexpr double kMostTargets = 16;
    return 1.0 * box.Width() * box.Height() > kMostTargets * target.GetWidth() * target.GetHeight();
}

void DrawBitmapObject(PaintJob& job, const TIEBitmap* picture, const PaintTarget& target) {
    TRect box = WithLastPixel(job.Corners);
    if (!picture) return DrawMissingPicture(job.Canvas.GetCanvas(), box);
    if (job.Object.BitmapBorder) {
        const int width = std::max(0, Trunc(job.Canvas.Pen.GetWidth()));
        const TRect outer = std::exchange(box, box.Inflated(-width, -width));
        IEDrawBitmapBorder(target.Bitmap, outer, box, job.Object.PenColor);
        if (target.Buffer) IEDrawBitmapBorder(target.Buffer->GetAlphaChannel()->GetTBitmap(), outer, box, clWhite);
    }
    if (box.IsEmpty()) return;

    const PixelArea to = PixelArea::Of(box);
    const PixelArea from{0, 0, picture->GetWidth(), picture->GetHeight()};
    const TResampleFilter filter = job.Options.BitmapResampleFilter;
    if (!target.Buffer) return picture->RenderToTBitmap(target.Bitmap, to, from, job.Object.Transparency, filter);
    // The stretch that carries alpha along reads few formats.
    std::optional<TIEBitmap> converted;
    if (picture->GetPixelFormat() != ie24RGB && picture->GetPixelFormat() != ie1g) {
        converted.emplace(*picture).SetPixelFormat(ie24RGB);
        picture = &*converted;
    }
    picture->StretchRectTo(*target.Buffer, to, from, IsTooLargeToFilter(box, target.Bitmap) ? rfNone : filter,
                           job.Object.Transparency);
}

void PreparePenAndBrush(TIECanvas& canvas, const TIEVObjRecord& object, int penWidth, int transparency) {
    canvas.Pen.SetMode(pmCopy);
    canvas.Pen.SetColor(object.PenColor);
    canvas.Pen.SetStyle(object.PenStyle);
    canvas.Pen.SetWidth(static_cast<float>(penWidth));
    canvas.Pen.SetTransparency(transparency);
    const bool round = object.Kind == iokLine || object.Kind == iokLineLabel || object.Kind == iokPolyline;
    canvas.Pen.SetLineJoin(round ? ieljRound : ieljMiter);
    canvas.Brush.SetColor(object.BrushColor);
    canvas.Brush.SetStyle(object.BrushStyle);
    canvas.Brush.SetTransparency(transparency);
}

// While an editor shows the text, the object is only a frame around it.
void DrawEditedFrame(PaintJob& job) {
    job.Canvas.Brush.SetStyle(bsClear);
    job.Canvas.Rectangle(job.Corners.Inflated(1, 1));
    job.Cover(job.Corners.Inflated(1, 1));
}

double RulerLength(const PaintJob& job) {
    return job.Options.Measures.Factors(job.Object.RulerUnit).Length(job.Object.End() - job.Object.Start());
}

bool DrawByKind(PaintJob& job, ObjectStore& objects, int hobj, const PaintTarget& target) {
    const TIEVObjRecord& object = job.Object;
    const bool edited = objects.Resolve(hobj) == job.Options.EditedText && hobj != iehTemplate;
    switch (object.Kind) {
        case iokLine: DrawLineObject(job); break;
        case iokLineLabel: {
            DrawLineObject(job);
            const TRect label = DrawLineLabel(job);
            const QPoint first = job.Options.Mapping.ToBitmap(label.TopLeft());
            const QPoint last = job.Options.Mapping.ToBitmap({label.Right, label.Bottom});
            objects[hobj].LabelRect = {first.x(), first.y(), last.x(), last.y()};
            break;
        }
        case iokBox:
            if (object.BoxHighlight) {
                IEHighlightRect(target.Bitmap, job.Corners, object.BrushColor);
            } else {
                job.Canvas.Rectangle(job.Box());
            }
            break;
        case iokEllipse: job.Canvas.Ellipse(job.Box()); break;
        case iokArc: DrawArcObject(job); break;
        case iokBitmap: DrawBitmapObject(job, objects.PictureOf(object), target); break;
        case iokText: edited ? DrawEditedFrame(job) : DrawTextObject(job); break;
        case iokMemo:
            if (object.MemoHasBitmap && !target.DrawingAlpha) DrawBitmapObject(job, objects.PictureOf(object), target);
            if (!edited) DrawMemoObject(job, target.DrawingAlpha);
            break;
        case iokRuler: DrawRulerObject(job, RulerLength(job)); break;
        case iokPolyline: DrawPolylineObject(job); break;
        case iokAngle: DrawAngleObject(job); break;
        case iokExtension:
            if (object.Extension) {
                object.Extension->Draw(target.Bitmap, job.Corners, target.DrawingAlpha, job.ZoomX(), job.ZoomY());
            }
            break;
        default: return false;
    }
    return true;
}

}  // namespace

// A handler may change or remove the object, so the record is looked up anew after each and painted from a copy.
DrawResult DrawObject(ObjectStore& objects, int hobj, const PaintTarget& target, const ObjectPaintOptions& options) {
    TIEVObjRecord* record = objects.GetObjRecord(hobj);
    if (!record) return DrawResult::Skipped;
    if (record->BoxHighlight) record->PenWidth = 1;
    const TRect corners = options.Mapping.Corners(*record);
    const int penWidth = options.Mapping.GetZoomedPenWidth(*record);
    record->DrawnRect = kNothingDrawn;
    record->DrawnPenWidth = penWidth;
    record->DrawnTransparency = target.Buffer ? 255 : record->Transparency;
    if (!record->ObjFlags.Has(ievsVisible) || !options.Mapping.IsInView(corners)) return DrawResult::Skipped;

    bool handled = false;
    if (options.OnBeforeDrawObject)
        options.OnBeforeDrawObject(hobj, target.Bitmap, corners, target.DrawingAlpha, handled);
    if (!objects.GetObjRecord(hobj)) return DrawResult::Skipped;

    const LoadBudget::Share copy =
        LoadBudget::Current().Take(LoadPart::Objects, ListBytesOf(objects[hobj]), "The copy of an object to draw");
    const TIEVObjRecord object = objects[hobj];
    TCanvas plain(target.Bitmap);
    plain.TextAsOutlines = true;  // or the same object may look different after other text was drawn
    TIECanvas canvas(plain, options.Antialias && !options.Dragging);
    PreparePenAndBrush(canvas, object, penWidth, object.DrawnTransparency);
    PaintJob job{canvas, object, options, corners, corners.Ordered()};
    const bool drawn = !handled && DrawByKind(job, objects, hobj, target);

    if (options.OnAfterDrawObject)
        options.OnAfterDrawObject(hobj, target.Bitmap, corners, target.DrawingAlpha, handled);
    record = objects.GetObjRecord(hobj);
    if (!record) return DrawResult::Skipped;
    record->DrawnRect = job.DrawnRect;
    record->DrawnPenWidth = std::max(penWidth, Trunc(canvas.Pen.GetWidth()));
    return drawn ? DrawResult::Drawn : DrawResult::Handled;
}

void IEHighlightRect(TBitmap& bitmap, const TRect& rect, TColor color) {
    const TRect area = rect.Ordered().Intersected({0, 0, bitmap.GetWidth() - 1, bitmap.GetHeight() - 1});
    if (area.Width() < 0) return;
    const TRGB ink = ToRGB(color);
    for (int y = area.Top; y <= area.Bottom; ++y) {
        std::uint8_t* row = bitmap.GetScanLine(y);
        if (bitmap.GetPixelFormat() == pf8bit) std::fill_n(row + area.Left, area.Width() + 1, ink.R);
        if (bitmap.GetPixelFormat() != pf24bit) continue;
        for (TRGB& pixel : std::span(reinterpret_cast<TRGB*>(row) + area.Left, area.Width() + 1)) {
            pixel.B &= ink.B;
            pixel.G &= ink.G;
            pixel.R &= ink.R;
        }
    }
}

}  // namespace qm

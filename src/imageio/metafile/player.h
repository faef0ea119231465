// The drawing machine that the records of both formats steer. Its arguments are in logical coordinates.
#pragma once

#include <QDeadlineTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <functional>
#include <map>

#include "imageio/metafile/drawing_objects.h"
#include "imageio/metafile/embedded_bitmaps.h"
#include "imageio/metafile/mapping.h"

namespace qm::metafile {

enum class BackgroundMode : std::uint32_t { Transparent = 1, Opaque };
enum class FillMode : std::uint32_t { Alternate = 1, Winding };
enum class ArcDirection : std::uint32_t { CounterClockwise = 1, Clockwise };
enum class RegionMode : std::uint32_t { And = 1, Or, Xor, Difference, Copy };

enum class ArcShape : std::uint8_t { Arc, ArcTo, Chord, Pie };
enum class PolyShape : std::uint8_t { Polygon, Polyline, Bezier, PolylineTo, BezierTo };

// What is saved and restored.
struct DeviceState {
    Mapping Map;
    Pen CurrentPen;
    Brush CurrentBrush;
    Font CurrentFont;
    Palette CurrentPalette;
    ColorRef TextColor = kBlack;
    ColorRef BackgroundColor = kWhite;
    BackgroundMode Background = BackgroundMode::Opaque;
    FillMode Fill = FillMode::Alternate;
    ArcDirection Arcs = ArcDirection::CounterClockwise;
    std::uint32_t MixMode = 13;   // [MS-WMF] 2.1.1.2; this one copies
    std::uint32_t TextAlign = 0;  // [MS-WMF] 2.1.2.3
    double MiterLimit = 10;
    QPointF Position;
    QRegion Clip;  // in pixels of the picture, and inside ClipLimit
    QRegion ClipLimit;
};

struct TextRun {
    static constexpr std::uint32_t kOpaque = 0x2;
    static constexpr std::uint32_t kClipped = 0x4;

    QPointF Origin;
    QString Text;
    std::uint32_t Options = 0;
    QRectF Box;                    // what those two options fill and clip to
    std::vector<double> Advances;  // used when there is one for each character
};

// A rectangle of negative width or height mirrors.
struct Blit {
    QRectF Dest;
    QImage Image;
    QRectF Source;
    RasterOperation Operation;
    double Opacity = 1;

    // For the records whose Source counts its rows in the order that the DIB stores them.
    void SetDib(const Dib& dib) {
        Image = dib.Image;
        if (dib.BottomUp) Source.moveTop(Image.height() - Source.bottom());
    }
};

struct ColoredPoint {
    QPointF Position;
    QRgb Color;
};

class Player {
public:
    // The picture is RGB32.
    Player(QImage& picture, QDeadlineTimer deadline);

    DeviceState State;
    // A WMF's boxes end before their right and bottom edges; an EMF's have been reduced already.
    bool BoxesExcludeFarEdges = false;

    // Throws CorruptInput once the deadline has passed.
    void RequireTime() const;

    // That part of the recording device fills the picture.
    void ShowDeviceArea(const QRectF& area);

    void Save();
    // A negative level counts back from the last one saved; the first is 1.
    void Restore(int level);

    // Objects
    void Define(std::uint32_t index, DrawingObject object) { objects_[index] = std::move(object); }
    // False when there was none.
    bool Delete(std::uint32_t index) { return objects_.erase(index) > 0; }
    DrawingObject Find(std::uint32_t index) const;
    void Select(const DrawingObject& object);

    // Clipping
    void ClipTo(const Region& region, RegionMode mode);
    void ClipToDeviceRegion(const Region& region, RegionMode mode);
    void ClipToPath(RegionMode mode);
    void OffsetClip(QPointF offset);
    void ResetClip();
    // No later clip reaches beyond the current one.
    void LimitClip() { State.ClipLimit = State.Clip; }

    // Shapes
    void MoveTo(QPointF point);
    void LineTo(QPointF point) { DrawPoly(PolyShape::PolylineTo, {QPolygonF{point}}); }
    void DrawPoly(PolyShape shape, const std::vector<QPolygonF>& figures);
    void DrawRectangle(const QRectF& box, QPointF cornerEllipse = {});
    void DrawEllipse(const QRectF& box);
    // From the ray through `start` to the ray through `end`.
    void DrawArc(ArcShape shape, const QRectF& box, QPointF start, QPointF end);
    // A line from the current position, then the arc. Degrees count counter-clockwise.
    void ArcTo(const QRectF& box, double start, double sweep);
    void SetPixel(QPointF point, ColorRef color);
    void FillRegion(const Region& region, const DrawingObject& brush);

    // Between these two, shapes and text are gathered into the path instead of drawn.
    void BeginPath();
    void EndPath() { gathering_ = false; }
    void CloseFigure();
    // These use the path up, as does ClipToPath.
    void DrawPath(bool fill, bool stroke);
    void AbortPath() { TakePath(); }

    void DrawText(const TextRun& run);
    void DrawBlit(const Blit& blit);
    void DrawShadedTriangle(const std::array<ColoredPoint, 3>& corners);

private:
    QTransform Transform() const { return State.Map.World * State.Map.PageToDevice() * deviceToPicture_; }
    // The nearest pixel, and in any case one that Qt can cope with.
    static QPointF Snapped(QPointF pixel);
    static QPainterPath Bounded(QPainterPath path);
    QPointF ToPixel(QPointF point) const { return Snapped(Transform().map(point)); }
    QRegion ToPixels(const QPainterPath& outline) const;
    QRegion ToPixels(const Region& region, const QTransform& transform) const;
    void CombineClip(const QRegion& region, RegionMode mode);

    QColor Resolve(ColorRef color) const;
    QBrush Resolve(const Brush& brush) const;
    double PenWidth() const;
    Qt::FillRule FillRule() const { return State.Fill == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill; }
    QTransform BoxTransform(const QRectF& box) const;
    QTransform BaselineTransform(QPointF origin, const QFontMetricsF& metrics) const;
    QPainterPath TakePath();
    void Draw(const QPainterPath& path, bool fill);
    void Continue(const QPainterPath& figure);
    void Paint(QPainterPath path, bool fill, bool stroke);
    void Combine(const QPolygonF& area, RasterOperation operation, const std::function<void(QPainter&)>& drawSource);

    QImage& picture_;
    QPainter painter_;
    QDeadlineTimer deadline_;
    QTransform deviceToPicture_;
    std::vector<DeviceState> saved_;
    std::map<std::uint32_t, DrawingObject> objects_;
    QPainterPath path_;  // in pixels
    bool gathering_ = false;
    bool figureOpen_ = false;  // the path ends at the current position
};

}  // namespace qm::metafile

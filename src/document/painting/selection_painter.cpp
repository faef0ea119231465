#include "document/painting/selection_painter.h"

#include "document/layers/layer_geometry.h"
#include "document/painting/layer_marks.h"
#include "platform/arithmetic.h"
#include "platform/graphics/line_pixels.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr int kGripOpacity = 180;
constexpr int kDashLength = 4;

// A range of the layer's pixels, and the client pixels that show it.
struct ShownRange {
    int Source;
    int SourceSize;
    int Client;
    int ClientSize;
};

// Cuts the range down to the source pixels that are in sight, so that drawing it costs what the view's size does.
ShownRange InSight(ShownRange range, int clientSize) {
    if (range.SourceSize <= 0 || range.ClientSize <= 0) return {};
    const double scale = static_cast<double>(range.ClientSize) / range.SourceSize;
    const int first = std::clamp(Floor(-range.Client / scale), 0, range.SourceSize);
    const int last = std::clamp(Ceil((clientSize - range.Client) / scale), first, range.SourceSize);
    return {range.Source + first, last - first, range.Client + Round(first * scale),
            Round(last * scale) - Round(first * scale)};
}

struct MaskAreas {
    PixelArea To;
    PixelArea From;
};

// Only the pixels in sight: a picture of the part costs what the view's size does.
MaskAreas MaskAreasInSight(const TIELayer& layer, QSize client) {
    const TRect& to = layer.DrawRect;
    const TRect& from = layer.DrawSourceRect;
    const ShownRange x = InSight({from.Left, from.Width(), to.Left, to.Width()}, client.width());
    const ShownRange y = InSight({from.Top, from.Height(), to.Top, to.Height()}, client.height());
    return {{x.Client, y.Client, x.ClientSize, y.ClientSize}, {x.Source, y.Source, x.SourceSize, y.SourceSize}};
}

// All of the layer: the mask's pixel work keeps to the canvas by itself, and a part cut on whole layer pixels
// would stretch by another ratio than the picture does.
MaskAreas WholeMaskAreas(const TIELayer& layer) {
    const TRect& to = layer.DrawRect;
    const TRect& from = layer.DrawSourceRect;
    return {{to.Left, to.Top, to.Width(), to.Height()}, {from.Left, from.Top, from.Width(), from.Height()}};
}

// The mask's pixels on the client pixels that show the same pixels of the layer's picture.
MaskSampling SamplingOf(const Viewport& viewport, const TIELayer& layer) {
    if (!layer.PicturePosition || layer.IsRotated()) return {};
    return {[&](int i) { return ShownPictureX(viewport, layer, layer.DrawRect.Left + i); },
            [&](int i) { return ShownPictureY(viewport, layer, layer.DrawRect.Top + i); }};
}

}  // namespace

QPoint SelectionPainter::ToClient(QPoint point) const {
    return LayerToClient(viewport_, layer_, point);
}

TRect SelectionPainter::ClientBox(const TIESelPolygon& polygon) const {
    return ClientBoxOf(viewport_, layer_, polygon.GetBox());
}

void SelectionPainter::DrawGrips(const TIESelPolygon& polygon, const SelectionLook& look) {
    const TRect box = ClientBox(polygon);
    std::vector<TRect> squares;
    for (const GripSides sides : kGripSides) {
        const bool isCorner = sides.X != 0 && sides.Y != 0;
        if (sides == GripSides{} || (!isCorner && !look.SideGrips)) continue;
        const int x = box.Left + box.Width() * (sides.X + 1) / 2;
        const int y = box.Top + box.Height() * (sides.Y + 1) / 2;
        squares.push_back(TRect{x, y, x, y}.Inflated(look.GripSize, look.GripSize));
    }
    qm::DrawGrips(canvas_, squares, {.Color = look.GripPenColor}, {look.GripBrushColor, look.GripBrushStyle},
                  kGripOpacity);
}

void SelectionPainter::DrawPolygons(const TIESelPolygon& polygon, bool lastIsOpen) {
    dashCounter_ = polygon.Phase;
    if (polygon.IsRectangle() && !lastIsOpen) {
        // Its right and bottom sides run through the last selected pixels, not the first ones outside.
        const TRect box = ClientBox(polygon);
        const std::array<QPoint, 4> corners{{{box.Left, box.Top},
                                             {box.Right - 1, box.Top},
                                             {box.Right - 1, box.Bottom - 1},
                                             {box.Left, box.Bottom - 1}}};
        for (int side = 0; side < 4; ++side) DrawSide(polygon, corners[side], corners[(side + 1) % 4], (side + 1) % 4);
        return;
    }
    const auto outlines = polygon.Split();
    for (const auto& outline : outlines) {
        const bool open = lastIsOpen && &outline == &outlines.back();
        const auto firstSide = static_cast<int>(outline.data() - polygon.Points.data());
        const auto count = static_cast<int>(outline.size());
        for (int side = 0; side < count - open; ++side) {
            DrawSide(polygon, ToClient(outline[side]), ToClient(outline[(side + 1) % count]), firstSide + side);
        }
    }
}

void SelectionPainter::DrawSide(const TIESelPolygon& polygon, QPoint from, QPoint to, int side) {
    dashCounter_ += ForEachLinePixel(from, to, canvas_.GetClipRect(), [&](QPoint pixel, std::int64_t step) {
        const bool first = (dashCounter_ + step) % (2 * kDashLength) < kDashLength;
        canvas_.SetPixel(pixel.x(), pixel.y(), first ? polygon.AntColorA : polygon.AntColorB);
    });
    if (AfterSide) AfterSide(side, from);
}

void SelectionPainter::DrawMaskOutline(const AreaSelection& selection, int phase) {
    const auto [to, from] = WholeMaskAreas(layer_);
    selection.Mask.DrawOutline(canvas_, to, from, phase, selection.Polygon.AntColorA, selection.Polygon.AntColorB,
                               nullptr, SamplingOf(viewport_, layer_));
}

void SelectionPainter::DrawRubberLine(const TIESelPolygon& polygon, QPoint pointer) {
    if (polygon.Points.empty() || IsPolygonSeparator(polygon.Points.back())) return;
    const ScopedValue pen(canvas_.Pen, {.Mode = pmNot});
    canvas_.Polyline(std::array{pointer, ToClient(polygon.Points.back())});
}

void SelectionPainter::Shade(const TIEMask& mask, TIESelectionOptions options, const SelectionLook& look) {
    if (options.Has(iesoFilled)) {
        const auto [to, from] = MaskAreasInSight(layer_, viewport_.ClientSize());
        mask.DrawOnCanvas(canvas_, to, from);
    }
    if (options.Has(iesoMarkOuter)) {
        const auto [to, from] = WholeMaskAreas(layer_);
        mask.DrawOnBitmap(*canvas_.GetBitmap(), to, from, look.MarkOuterIntensity, look.MarkOuterColor,
                          SamplingOf(viewport_, layer_));
    }
}

}  // namespace qm

#include "document/layers/layer_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "imagecore/geometry/angles.h"
#include "imagecore/geometry/distances.h"
#include "imagecore/geometry/rectangles.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr int kGripRadius = 5;

// value * to / from, truncated; in integers, so that equal sizes leave every value as it is.
int Rescaled(int value, int to, int from) {
    return from == 0 ? 0 : ClampInt(std::int64_t{value} * to / from);
}

// A layer along one axis.
struct Extent {
    int Position;
    int DisplaySize;
    int BitmapSize;

    int End() const { return ClampInt(std::int64_t{Position} + DisplaySize); }
};

Extent Across(const TIELayer& layer) {
    return {layer.PosX, layer.GetWidth(), layer.GetBitmap().GetWidth()};
}
Extent Down(const TIELayer& layer) {
    return {layer.PosY, layer.GetHeight(), layer.GetBitmap().GetHeight()};
}

int ToLayer(const ViewAxis& axis, Extent extent, int client) {
    return Rescaled(axis.ScreenToBitmap(client) - extent.Position, extent.BitmapSize, extent.DisplaySize);
}

int ToClient(const ViewAxis& axis, Extent extent, int pixel) {
    return axis.BitmapToScreen(
        ClampInt(std::int64_t{extent.Position} + Rescaled(pixel, extent.DisplaySize, extent.BitmapSize)));
}

struct Span {
    int From;
    int To;
};

struct AxisPlacement {
    Span Box;
    Span Draw;
    Span Source;
};

AxisPlacement PlaceAlong(const ViewAxis& axis, Extent extent, bool cropped) {
    const Span box{axis.AlignedToScreen(extent.Position), axis.AlignedToScreen(extent.End())};
    AxisPlacement placement{box, box, {0, extent.BitmapSize}};
    if (cropped && extent.Position < 0) {
        placement.Draw.From = axis.AlignedToScreen(0);
        placement.Source.From = -Rescaled(extent.Position, extent.BitmapSize, extent.DisplaySize);
    }
    if (cropped && extent.End() > axis.ImageSize) {
        placement.Draw.To = axis.AlignedToScreen(axis.ImageSize);
        placement.Source.To = Rescaled(axis.ImageSize - extent.Position, extent.BitmapSize, extent.DisplaySize);
    }
    return placement;
}

TRect RectOf(Span x, Span y) {
    return {x.From, y.From, x.To, y.To};
}

QPoint Middle(QPoint a, QPoint b) {
    return {(a.x() + b.x()) / 2, (a.y() + b.y()) / 2};
}

std::array<QPoint, 4> CornersOf(const TRect& box) {
    return {{{box.Left, box.Top}, {box.Right, box.Top}, {box.Right, box.Bottom}, {box.Left, box.Bottom}}};
}

bool IsTransparentAt(const Viewport& viewport, const TIELayer& layer, QPoint point) {
    const TIEBitmap* alpha = layer.GetBitmap().GetAlphaChannel();
    if (!alpha || alpha->IsEmpty()) return false;
    const QPoint pixel = ClientToLayer(viewport, layer, point);
    return alpha->GetBytePixel(std::clamp(pixel.x(), 0, alpha->GetWidth() - 1),
                               std::clamp(pixel.y(), 0, alpha->GetHeight() - 1)) == 0;
}

}  // namespace

int ClientToLayerX(const Viewport& viewport, const TIELayer& layer, int x) {
    return ToLayer(viewport.X, Across(layer), x);
}

int ClientToLayerY(const Viewport& viewport, const TIELayer& layer, int y) {
    return ToLayer(viewport.Y, Down(layer), y);
}

int LayerToClientX(const Viewport& viewport, const TIELayer& layer, int x) {
    return ToClient(viewport.X, Across(layer), x);
}

int LayerToClientY(const Viewport& viewport, const TIELayer& layer, int y) {
    return ToClient(viewport.Y, Down(layer), y);
}

QPoint ClientToLayer(const Viewport& viewport, const TIELayer& layer, QPoint point) {
    return {ClientToLayerX(viewport, layer, point.x()), ClientToLayerY(viewport, layer, point.y())};
}

QPoint LayerToClient(const Viewport& viewport, const TIELayer& layer, QPoint point) {
    return {LayerToClientX(viewport, layer, point.x()), LayerToClientY(viewport, layer, point.y())};
}

TRect ClientBoxOf(const Viewport& viewport, const TIELayer& layer, const TRect& box) {
    return {LayerToClientX(viewport, layer, box.Left), LayerToClientY(viewport, layer, box.Top),
            LayerToClientX(viewport, layer, box.Right), LayerToClientY(viewport, layer, box.Bottom)};
}

std::array<QPoint, 4> RotatedCornersOf(const TIELayer& layer) {
    const QSize size = layer.GetSize();
    auto corners = CornersOf({0, 0, size.width(), size.height()});
    IERotatePoints(corners, {Trunc(size.width() * layer.RotateCenterX), Trunc(size.height() * layer.RotateCenterY)},
                   layer.Rotate);
    for (QPoint& corner : corners) corner += layer.GetPos();
    return corners;
}

TRect RotatedBoxOf(const TIELayer& layer) {
    const auto corners = RotatedCornersOf(layer);
    const double radians = layer.Rotate * std::numbers::pi / 180.0;
    const double cosine = std::abs(std::cos(radians));
    const double sine = std::abs(std::sin(radians));
    return TRect::Sized(std::ranges::min(corners, {}, &QPoint::x).x(), std::ranges::min(corners, {}, &QPoint::y).y(),
                        Round(cosine * layer.GetWidth() + sine * layer.GetHeight()),
                        Round(sine * layer.GetWidth() + cosine * layer.GetHeight()));
}

bool FillsCanvas(const LayerStack& layers, const TIELayer& layer) {
    if (layers.LayersSync) return true;
    return layers.GetCount() == 1 && !layer.HasDisplaySize() && layer.GetPos().isNull() && !layer.IsRotated();
}

LayerPlacement PlaceLayer(const Viewport& viewport, const LayerStack& layers, const TIELayer& layer) {
    if (FillsCanvas(layers, layer)) {
        return {.ClientAreaBox = viewport.DrawnRect(),
                .DrawRect = viewport.DrawnRect(),
                .DrawSourceRect = viewport.VisibleBitmapRect(),
                .PicturePosition = QPoint()};
    }

    LayerPlacement placement;
    Extent across = Across(layer);
    Extent down = Down(layer);
    if (layer.IsRotated()) {
        const TRect box = RotatedBoxOf(layer);
        across = {box.Left, box.Width(), box.Width()};
        down = {box.Top, box.Height(), box.Height()};
        std::ranges::transform(RotatedCornersOf(layer), placement.RotatedCorners.begin(),
                               [&](QPoint corner) { return viewport.BitmapToScreen(corner); });
    }
    const AxisPlacement x = PlaceAlong(viewport.X, across, layer.Cropped);
    const AxisPlacement y = PlaceAlong(viewport.Y, down, layer.Cropped);
    placement.ClientAreaBox = RectOf(x.Box, y.Box);
    placement.DrawRect = RectOf(x.Draw, y.Draw);
    placement.DrawSourceRect = RectOf(x.Source, y.Source);
    if (layer.IsRotated()) {
        placement.PicturePosition = RotatedBoxOf(layer).TopLeft();
    } else if (layer.GetSize() == layer.GetBitmap().GetSize()) {
        placement.PicturePosition = layer.GetPos();
    }
    return placement;
}

// Only placements that have a picture position are asked about.
int ShownPictureX(const Viewport& viewport, const LayerPlacement& placement, int x) {
    const TRect& source = placement.DrawSourceRect;
    const int position = placement.PicturePosition.value_or(QPoint()).x();
    return std::clamp(viewport.X.ScreenToBitmap(x) - position, source.Left, source.Right - 1);
}

int ShownPictureY(const Viewport& viewport, const LayerPlacement& placement, int y) {
    const TRect& source = placement.DrawSourceRect;
    const int position = placement.PicturePosition.value_or(QPoint()).y();
    return std::clamp(viewport.Y.ScreenToBitmap(y) - position, source.Top, source.Bottom - 1);
}

void PlaceLayers(const Viewport& viewport, LayerStack& layers) {
    for (TIELayer& layer : layers.All()) static_cast<LayerPlacement&>(layer) = PlaceLayer(viewport, layers, layer);
}

QPoint RotationCenterOf(const Viewport& viewport, const TIELayer& layer) {
    const TIEBitmap& bitmap = layer.GetBitmap();
    const QPoint center(Round(bitmap.GetWidth() * layer.RotateCenterX),
                        Round(bitmap.GetHeight() * layer.RotateCenterY));
    return LayerToClient(viewport, layer, center);
}

LayerGrips GetLayerGrips(const Viewport& viewport, const TIELayer& layer) {
    const auto [a, b, c, d] = layer.IsRotated() ? layer.RotatedCorners : CornersOf(layer.ClientAreaBox);
    const std::array points{
        a, b, c, d, Middle(a, d), Middle(b, c), Middle(a, b), Middle(c, d), RotationCenterOf(viewport, layer)};
    LayerGrips grips;
    std::ranges::transform(points, grips.begin(), [](QPoint point) {
        return TRect::Sized(point.x(), point.y(), 0, 0).Inflated(kGripRadius, kGripRadius);
    });
    return grips;
}

Grip GetLayerGripAt(const Viewport& viewport, const TIELayer& layer, QPoint point) {
    const LayerGrips grips = GetLayerGrips(viewport, layer);
    const auto found = std::ranges::find_if(grips, [point](const TRect& grip) { return IEPointInRect(point, grip); });
    return found == grips.end() ? Grip::None : static_cast<Grip>(found - grips.begin() + 1);
}

bool IsPointInLayer(const TIELayer& layer, QPoint point) {
    if (!layer.Visible) return false;
    return layer.IsRotated() ? IEPointInPolygon(point, layer.RotatedCorners) : layer.ClientAreaBox.Contains(point);
}

int FindLayerAt(const Viewport& viewport, const LayerStack& layers, QPoint point, LayerPick pick) {
    const bool selectableOnly = pick.SelectableOnly && layers.SkipUnselectableLayers;
    for (int index = layers.GetCount() - 1; index >= 0; --index) {
        const TIELayer& layer = layers[index];
        if ((selectableOnly && !layer.Selectable) || !layer.Visible || !layer.ClientAreaBox.Contains(point)) continue;
        if (pick.TransparentToo || !IsTransparentAt(viewport, layer, point)) return index;
    }
    return -1;
}

}  // namespace qm

#include "document/selection/area_selection.h"

#include <algorithm>

#include "imagecore/region/magic_wand.h"

namespace qm {
namespace {

// How far to shift the range between two corners so that it lies in 0 to size - 1.
int ShiftInside(int first, int second, int size) {
    const int forward = std::max(-first, 0);
    return forward - std::max(second + forward - (size - 1), 0);
}

}  // namespace

QSize AreaSelection::GetImageSize() const {
    return {Mask.GetWidth(), Mask.GetHeight()};
}

void AreaSelection::SetImageSize(QSize size) {
    if (size == GetImageSize()) return;
    if (!HasSelection || Mask.IsEmpty() || size.isEmpty()) {
        Mask.AllocateBits(size.width(), size.height(), Mask.GetBitsPerPixel() == 8 ? 8 : 1);
        return;
    }
    ResizeMask(size);
    if (Mask.IsEmpty()) Clear();
}

void AreaSelection::ResizeMask(QSize size) {
    Mask.Resize(size.width(), size.height());
    Mask.SyncBoundingBox();
    Mask.CheckFull();
}

void AreaSelection::ClearMask() {
    if (!Mask.IsEmpty()) Mask.Clear();
}

TRect AreaSelection::GetBounds() const {
    if (IsMaskCurrent() || Polygon.Points.empty()) return {Mask.BoxX1, Mask.BoxY1, Mask.BoxX2, Mask.BoxY2};
    const TRect box = Polygon.GetBox();
    return {box.Left, box.Top, box.Right - 1, box.Bottom - 1};
}

void AreaSelection::SetIntensity(int intensity) {
    intensity_ = intensity;
    if (!HasSelection || Mask.GetBitsPerPixel() != 8) return;
    for (int y = Mask.BoxY1; y <= Mask.BoxY2; ++y) {
        std::uint8_t* row = Mask.ScanLine(y);
        std::replace_if(
            row + Mask.BoxX1, row + Mask.BoxX2 + 1, [](std::uint8_t value) { return value != 0; }, intensity);
    }
    Mask.CheckFull();
}

void AreaSelection::BeginPolygon(SelectMode mode) {
    if (mode == SelectMode::Add) return Polygon.AddSeparator();
    Polygon.Points.clear();
    ClearMask();
}

void AreaSelection::AddPoint(QPoint point) {
    Polygon.Points.push_back(point);
    Polygon.Visible = true;
    HasSelection = true;
}

void AreaSelection::AddPointInside(QPoint point) {
    AddPoint({std::clamp(point.x(), 0, Mask.GetWidth()), std::clamp(point.y(), 0, Mask.GetHeight())});
}

void AreaSelection::SelectRect(TRect corners, SelectMode mode, RectConstraints constraints) {
    const QSize size = GetImageSize();
    if (corners.Width() == 0 || corners.Height() == 0 || size.isEmpty()) return;
    if (constraints.Square) corners.Bottom = corners.Top + corners.Width();
    if (constraints.KeepInside) {
        corners = corners.Translated(ShiftInside(corners.Left, corners.Right, size.width()),
                                     ShiftInside(corners.Top, corners.Bottom, size.height()));
    }
    const TRect rect = corners.Ordered();
    BeginPolygon(mode);
    Polygon.AddRectangle({std::clamp(rect.Left, 0, size.width() - 1), std::clamp(rect.Top, 0, size.height() - 1),
                          std::clamp(rect.Right, 0, size.width()), std::clamp(rect.Bottom, 0, size.height())});
    Polygon.Visible = true;
    HasSelection = true;
}

void AreaSelection::UpdateMaskFromPolygons() {
    Mask.FillPolygons(intensity_, Polygon.Points);
    // A polygon without area empties the box, whatever the others have filled.
    if (Mask.IsEmpty()) Mask.SyncBoundingBox();
    PolygonOutline = false;
    if (!Mask.IsEmpty()) return;
    HasSelection = false;
    Polygon.Points.clear();
}

void AreaSelection::RebuildMask(SelectMode mode) {
    if (mode == SelectMode::Replace && !Polygon.Points.empty()) ClearMask();
    UpdateMaskFromPolygons();
}

void AreaSelection::SelectMagicWand(const TIEBitmap& image, QPoint point, SelectMode mode, int tolerance, bool dilate) {
    const std::vector<QPoint> contour = IEMagicWandPolygon(image, point.x(), point.y(), tolerance, dilate);
    if (contour.empty()) return;
    BeginPolygon(mode);
    for (const QPoint corner : contour) AddPointInside(corner);
    UpdateMaskFromPolygons();
}

void AreaSelection::Invert() {
    Mask.CheckFull();
    if (Mask.IsFull) return Clear();
    Polygon.Points.clear();
    Mask.Invert(intensity_);
    HasSelection = !Mask.IsEmpty();
}

void AreaSelection::Clear() {
    Polygon.Points.clear();
    ClearMask();
    HasSelection = false;
    PolygonOutline = false;
    Activity = SelectionActivity::None;
}

void AreaSelection::MoveMask(QPoint offset, bool cut) {
    PolygonOutline = Polygon.IsRectangle();
    if (PolygonOutline) {
        ClearMask();
    } else {
        Mask.Translate(offset.rx(), offset.ry(), cut);
    }
    if (!offset.isNull()) Polygon.Move(offset, cut, GetImageSize());
}

void AreaSelection::MoveBy(QPoint offset, bool cut) {
    MoveMask(offset, cut);
    UpdateMaskFromPolygons();
}

void AreaSelection::TransferTo(QSize imageSize, QPoint offset) {
    const QRect box(QPoint(Mask.BoxX1, Mask.BoxY1), QPoint(Mask.BoxX2, Mask.BoxY2));
    if (Mask.IsEmpty() || !box.translated(offset).intersects({{}, imageSize})) {
        Clear();
        SetImageSize(imageSize);
        return;
    }

    Polygon.Points.clear();
    const QSize room = imageSize.expandedTo(GetImageSize());
    Mask.Resize(room.width(), room.height());
    Mask.Translate(offset.rx(), offset.ry(), true);
    ResizeMask(imageSize);
    if (Mask.IsEmpty()) Clear();
}

}  // namespace qm

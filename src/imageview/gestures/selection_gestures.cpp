#include "imageview/gestures/selection_gestures.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "imagecore/geometry/angles.h"
#include "imagecore/geometry/distances.h"
#include "imageview/view/lumivex_view.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

using Activity = SelectionActivity;

constexpr TIEMouseInteract kSelectingModes{miSelect, miSelectPolygon, miSelectCircle, miSelectMagicWand, miSelectLasso};
constexpr int kLeastEllipsePoints = 50;
constexpr double kSideReach = 3.0;  // client pixels

SelectMode ModeOf(const PointerEvent& event) {
    return event.Shift() ? SelectMode::Add : SelectMode::Replace;
}

}  // namespace

AreaSelection& SelectionGestures::Selection() const {
    return view_.GetSelection();
}

QPoint SelectionGestures::ToLayer(QPoint client) const {
    return ClientToLayer(view_.GetViewport(), view_.GetCurrentLayer(), client);
}

QPoint SelectionGestures::SnappedToLastPoint(QPoint client) const {
    if (!Selection().IsDrawingPolygon() || Selection().Polygon.Points.empty()) return client;
    const QPoint last = Selection().Polygon.Points.back();
    IESnapLineAngle(LayerToClient(view_.GetViewport(), view_.GetCurrentLayer(), last), client);
    return client;
}

bool SelectionGestures::IsOverSelectedPixel() const {
    const QPoint pixel = ToLayer(track_.Last);
    return Selection().Mask.IsPointInside(pixel.x(), pixel.y());
}

Grip SelectionGestures::GetSelectionGripAt(const PointerEvent& event) const {
    return event.Shift() ? Grip::None : HitSelectionGrip(track_.Last);
}

Grip SelectionGestures::HitSelectionGrip(QPoint client) const {
    const TIESelPolygon& polygon = Selection().Polygon;
    if (!polygon.Visible || !polygon.Sizeable || !polygon.IsRectangle()) return Grip::None;
    const TRect box = ClientBoxOf(view_.GetViewport(), view_.GetCurrentLayer(), polygon.GetBox());
    const auto cornerAt = [&](int x, int y) {
        return QPoint(x < 0 ? box.Left : box.Right, y < 0 ? box.Top : box.Bottom);
    };

    for (const Grip grip : {Grip::TopLeft, Grip::TopRight, Grip::BottomRight, Grip::BottomLeft}) {
        const QPoint offset = client - cornerAt(SidesOf(grip).X, SidesOf(grip).Y);
        if (std::max(std::abs(offset.x()), std::abs(offset.y())) <= view_.SelectionStyle.GripSize) return grip;
    }
    for (const Grip grip : {Grip::Left, Grip::Right, Grip::Top, Grip::Bottom}) {
        const auto [x, y] = SidesOf(grip);
        const QPoint from = cornerAt(x != 0 ? x : -1, y != 0 ? y : -1);
        const QPoint to = cornerAt(x != 0 ? x : 1, y != 0 ? y : 1);
        if (IEDistPointToSegment(client, from, to) < kSideReach) return grip;
    }
    return Grip::None;
}

bool SelectionGestures::CanMoveAt(const PointerEvent& event) const {
    return !event.Shift() && Selection().Activity == Activity::None && view_.GetSelectionOptions().Has(iesoMoveable) &&
           IsOverSelectedPixel();
}

void SelectionGestures::Press(const PointerEvent& event) {
    const TIEMouseInteract modes = view_.GetMouseInteract();
    if (Selection().Activity != Activity::Polygon) Cancel();  // one whose release went to another window
    if (modes.Has(miSelectZoom)) {
        beforeZoom_ = Selection();
        Begin(Activity::Rectangle);
        return Fire(view_.OnSelectionChanging);
    }
    if (!modes.HasAny(kSelectingModes)) return;

    view_.ApplyLayerRotations(TLumivexView::kAllLayers);
    Fire(view_.OnBeforeSelectionChange);
    const bool held = TakeHold(event, modes.Has(miSelect));
    if (modes.Has(miSelectMagicWand)) return;
    if (!held && modes.Has(miSelect)) Begin(Activity::Rectangle);
    if (!held && modes.Has(miSelectCircle)) Begin(Activity::Ellipse);
    if (!held && modes.HasAny({miSelectPolygon, miSelectLasso})) AddPolygonPoint(event);
    Fire(view_.OnSelectionChanging);
    if (event.DoubleClick && Selection().Activity == Activity::Polygon) view_.EndPolygonSelection(event.Shift(), true);
}

void SelectionGestures::Begin(Activity activity) {
    Selection().Activity = activity;
    anchor_ = ToLayer(track_.Down);
    dragged_ = false;
    earlierPoints_ = Selection().Polygon.Points.size();
}

bool SelectionGestures::TakeHold(const PointerEvent& event, bool mayResize) {
    grip_ = mayResize ? GetSelectionGripAt(event) : Grip::None;
    if (grip_ == Grip::None && !CanMoveAt(event)) return false;
    startBox_ = Selection().Polygon.GetBox();
    Begin(grip_ == Grip::None ? Activity::Move : Activity::Resize);
    return true;
}

void SelectionGestures::AddPolygonPoint(const PointerEvent& event) {
    const QPoint point = ToLayer(event.Alt() ? SnappedToLastPoint(track_.Down) : track_.Down);
    if (!Selection().IsDrawingPolygon()) {
        Selection().BeginPolygon(ModeOf(event));
        Begin(view_.GetMouseInteract().Has(miSelectLasso) ? Activity::Lasso : Activity::Polygon);
    }
    Selection().AddPointInside(point);
    view_.ShowSelection();
}

void SelectionGestures::Drag(const PointerEvent& event) {
    const Activity activity = Selection().Activity;
    if (activity == Activity::None || (!dragged_ && track_.Last == track_.Down)) return;
    dragged_ = true;
    const TIESelectionOptions options = view_.GetSelectionOptions();
    if (activity != Activity::Move || options.Has(iesoCanScroll)) view_.AutoScroll();

    const QPoint point = ToLayer(track_.Last);
    switch (activity) {
        case Activity::None: break;
        case Activity::Rectangle: DragRectangle(event); break;
        case Activity::Ellipse: DragEllipse(event); break;
        case Activity::Polygon:
        case Activity::Lasso: Selection().AddPointInside(point); break;
        case Activity::Move:
            Selection().MoveMask(point - std::exchange(anchor_, point), options.Has(iesoCutBorders));
            break;
        case Activity::Resize: grip_ = Selection().ResizeByGrip(grip_, point, startBox_, event.Alt()); break;
    }
    ShowChange();
}

// Each step of a drag replaces the shape of the step before, and without Shift all others too.
void SelectionGestures::DropOwnShape(const PointerEvent& event) {
    std::vector<QPoint>& points = Selection().Polygon.Points;
    earlierPoints_ = event.Shift() ? std::min(earlierPoints_, points.size()) : 0;
    points.resize(earlierPoints_);
    if (!event.Shift()) Selection().BeginPolygon(SelectMode::Replace);
}

void SelectionGestures::DragRectangle(const PointerEvent& event) {
    DropOwnShape(event);
    const QPoint corner = ToLayer(track_.Last);
    Selection().SelectRect({anchor_.x(), anchor_.y(), corner.x(), corner.y()}, SelectMode::Add,
                           {.Square = event.Alt(), .KeepInside = !view_.GetSelectionOptions().Has(iesoSizeable)});
}

void SelectionGestures::DragEllipse(const PointerEvent& event) {
    DropOwnShape(event);
    const QPoint reach = ToLayer(track_.Last) - anchor_;
    int radiusX = std::abs(reach.x());
    int radiusY = std::abs(reach.y());
    if (event.Alt()) radiusX = radiusY = std::max(radiusX, radiusY);

    constexpr double kFullTurn = 2 * std::numbers::pi;
    const int count = std::max(Trunc(std::min(radiusX, radiusY) * kFullTurn), kLeastEllipsePoints);
    AreaSelection& selection = Selection();
    selection.BeginPolygon(SelectMode::Add);
    for (int step = 0; step < count; ++step) {
        const double angle = kFullTurn / count * step;
        selection.AddPointInside(
            {Round(anchor_.x() + std::cos(angle) * radiusX), Round(anchor_.y() + std::sin(angle) * radiusY)});
    }
}

void SelectionGestures::ShowChange() {
    // Only the shading is part of the back buffer.
    if (view_.GetSelectionOptions().HasAny({iesoFilled, iesoMarkOuter})) view_.Update();
    view_.viewport()->update();
    Fire(view_.OnSelectionChanging);
}

void SelectionGestures::Hover(const PointerEvent& event) {
    if (Selection().Activity == Activity::Polygon) {
        if (event.Alt()) track_.Rubber = SnappedToLastPoint(track_.Rubber);
        view_.viewport()->update();
        return Fire(view_.OnSelectionChanging);
    }
    if (!view_.GetMouseInteract().HasAny(kSelectingModes)) return;

    const Grip grip = GetSelectionGripAt(event);
    Fire(view_.OnMouseInResizingGrip, grip);
    if (grip != Grip::None) return view_.ApplyCursor(ResizeCursorFor(grip));
    if (CanMoveAt(event)) return view_.ApplyCursor(crIEMove);
    view_.RestoreCursor();
    if (event.Shift()) view_.ApplyCursor(AddingCursorFor(view_.GetCursor()));
}

void SelectionGestures::Release(const PointerEvent& event) {
    if (Selection().Activity == Activity::Polygon) {
        const bool ends = event.IsRight() && view_.GetSelectionOptions().Has(iesoRightButtonTerminatePolySelect);
        if (ends) view_.EndPolygonSelection(event.Shift(), false);
        return;
    }
    if (!event.IsLeft()) return;
    if (beforeZoom_) return FinishZoom();
    if (Finish(event)) Fire(view_.OnSelectionChange);
}

void SelectionGestures::FinishZoom() {
    if (dragged_) view_.ZoomToSelection();
    Cancel();
}

// Answers whether the selection has changed.
bool SelectionGestures::Finish(const PointerEvent& event) {
    const Activity activity = std::exchange(Selection().Activity, Activity::None);
    if (activity == Activity::None) {
        const bool wand = view_.GetMouseInteract().Has(miSelectMagicWand);
        if (wand) SelectByWand(event);
        return wand;
    }
    const bool held = activity == Activity::Move || activity == Activity::Resize;
    if (!held && !dragged_) {
        const bool hadSelection = view_.HasSelection();
        view_.Deselect();
        return hadSelection;
    }
    // Moving any shape but a rectangle has taken the mask along.
    const bool maskIsAhead = activity == Activity::Move && !Selection().PolygonOutline;
    if (!maskIsAhead) Selection().RebuildMask(held ? SelectMode::Replace : ModeOf(event));
    if (Selection().Mask.IsEmpty()) Selection().Clear();
    view_.Update();
    return true;
}

void SelectionGestures::SelectByWand(const PointerEvent& event) {
    view_.ApplyCursor(crHourGlass);
    Selection().SelectMagicWand(*view_.GetIEBitmap(), ToLayer(event.Pos), ModeOf(event), view_.MagicWandTolerance,
                                view_.MagicWandDilate);
    view_.RestoreCursor();
    view_.Update();
}

void SelectionGestures::Cancel() {
    if (!beforeZoom_ && Selection().Activity == Activity::None) return;
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): checked on the same line.
    if (beforeZoom_) Selection() = *std::exchange(beforeZoom_, std::nullopt);
    if (!Selection().IsMaskCurrent()) Selection().UpdateMaskFromPolygons();
    Selection().Activity = Activity::None;
    view_.Update();
}

}  // namespace qm

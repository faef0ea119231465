#include "imageview/gestures/layer_gestures.h"

#include <utility>

#include "imagecore/processing/lumivex_proc.h"
#include "imageview/view/lumivex_view.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr double kDegreesPerPixel = 0.25;
constexpr int kAngleStep = 45;  // with Shift
constexpr QChar kDegreeSign{0xB0};

void ShowPosition(TLumivexView& view, QPoint position, QPoint pointer) {
    view.SetHint(QStringLiteral("X=%1 Y=%2").arg(position.x()).arg(position.y()), pointer,
                 QStringLiteral("X=000 Y=000"));
}

// With the proportions kept every grip acts as a corner, and one coordinate of the pointer follows from the other.
std::pair<Grip, QPoint> KeepProportions(Grip grip, QPoint point, const TRect& start, double heightPerWidth) {
    const auto heightFor = [&](int width) { return Trunc(width * heightPerWidth); };
    const QPoint onDiagonal(point.x(), start.Top + heightFor(point.x() - start.Left));
    const QPoint fromHeight(start.Left + Trunc((point.y() - start.Top) / heightPerWidth), point.y());
    switch (grip) {
        case Grip::TopLeft: return {grip, onDiagonal};
        case Grip::BottomRight:
        case Grip::Right: return {Grip::BottomRight, onDiagonal};
        case Grip::TopRight: return {grip, {point.x(), start.Top + heightFor(start.Right - point.x())}};
        case Grip::BottomLeft:
        case Grip::Left: return {Grip::BottomLeft, {point.x(), start.Bottom + heightFor(start.Left - point.x())}};
        case Grip::Top: return {Grip::TopLeft, fromHeight};
        case Grip::Bottom: return {Grip::BottomRight, fromHeight};
        default: return {grip, point};
    }
}

// Puts the held side of a range at `target`. The other side stays, and at least one pixel remains.
void DragSide(int& position, int& size, int shownSize, int side, int target) {
    if (side == 0) return;
    const int end = position + shownSize;
    size = std::max(side < 0 ? end - target : target - position, 1);
    if (side < 0) position = end - size;
}

// The centre is a grip only while it is shown; else a layer could not be dragged by its middle.
Grip UsableGripAt(TLumivexView& view, QPoint position) {
    const Grip grip = view.GetCurrentLayer().Locked ? Grip::None : view.GetLayerGripAt(position.x(), position.y());
    return view.GetMouseInteract().Has(grip == Grip::Center ? miRotateLayers : miResizeLayers) ? grip : Grip::None;
}

}  // namespace

void LayerGestures::Press(const PointerEvent& event) {
    const TIEMouseInteract modes = view_.GetMouseInteract();
    drag_ = {};
    drag_.Pressed = event.Pos;
    drag_.Last = view_.GetViewport().ScreenToBitmap(event.Pos);
    if (!modes.HasAny({miMoveLayers, miResizeLayers, miRotateLayers})) return;

    const Grip grip = UsableGripAt(view_, event.Pos);
    const bool rotates = modes.Has(miRotateLayers);
    if (grip == Grip::Center) return Begin(Kind::MoveCenter);
    if (grip != Grip::None) return BeginResize(grip);
    if (rotates && !IsPointInLayer(view_.GetCurrentLayer(), event.Pos)) return Begin(Kind::Rotate);
    if (rotates || modes.Has(miMoveLayers)) Pick(event.Pos);
}

void LayerGestures::Begin(Kind kind) {
    drag_.Kind = kind;
    drag_.Layer = view_.GetCurrentLayer().GUID;
    drag_.Angle = view_.GetCurrentLayer().Rotate;
}

void LayerGestures::BeginResize(Grip grip) {
    view_.ApplyLayerRotations(TLumivexView::kAllLayers);
    Begin(Kind::Resize);
    const TIELayer& layer = view_.GetCurrentLayer();
    drag_.Grip = grip;
    drag_.StartBox = TRect::From({layer.GetPos(), layer.GetSize()});
    drag_.HeightPerWidth = static_cast<double>(std::max(layer.GetHeight(), 1)) / std::max(layer.GetWidth(), 1);
    Notify(ielBeginResizing);
}

void LayerGestures::Pick(QPoint position) {
    const int index = view_.FindLayerAt(position.x(), position.y());
    if (index < 0) return;
    view_.SetCurrentLayer(index);
    Begin(Kind::Move);
    if (!view_.GetCurrentLayer().Locked) view_.ApplyCursor(crIEMove);
    Notify(ielSelected);
    Notify(ielBeginMoving);
}

void LayerGestures::Notify(TIELayerEvent event) {
    view_.LayerNotify(view_.GetCurrentLayerIndex(), event);
}

// Saves the gesture's one undo step before its first change. Null when the layer is locked or gone.
TIELayer* LayerGestures::LayerToChange(TIEUndoSource undo) {
    LayerStack& layers = view_.GetDocument().Layers;
    if (const TIELayer* layer = layers.Find(drag_.Layer); !layer || layer->Locked) return nullptr;
    const bool first = !std::exchange(drag_.Changed, true);
    if (first && undo != ieusNone && view_.LayersAutoUndo) view_.GetProc().SaveUndo(undo);
    return layers.Find(drag_.Layer);
}

void LayerGestures::Drag(const PointerEvent& event) {
    if (drag_.Kind == Kind::Move || drag_.Kind == Kind::Resize) view_.AutoScroll();
    const QPoint point = view_.GetViewport().ScreenToBitmap(event.Pos);
    const QPoint step = point - std::exchange(drag_.Last, point);
    if (step.isNull()) return;
    switch (drag_.Kind) {
        case Kind::None: break;
        case Kind::Move: Move(event, step); break;
        case Kind::Resize: Resize(event, point); break;
        case Kind::Rotate: Rotate(event, step); break;
        case Kind::MoveCenter: MoveCenter(event); break;
    }
}

void LayerGestures::Move(const PointerEvent& event, QPoint step) {
    TIELayer* layer = LayerToChange(ieusLayers);
    if (!layer) return;
    layer->SetPos(layer->GetPos() + step);
    ShowPosition(view_, layer->GetPos(), event.Pos);
    view_.Update();
    Notify(ielMoving);
}

void LayerGestures::Resize(const PointerEvent& event, QPoint point) {
    TIELayer* layer = LayerToChange(ieusLayers);
    if (!layer) return;
    Grip grip = drag_.Grip;
    if (event.Alt()) std::tie(grip, point) = KeepProportions(grip, point, drag_.StartBox, drag_.HeightPerWidth);
    DragSide(layer->PosX, layer->Width, layer->GetWidth(), SidesOf(grip).X, point.x());
    DragSide(layer->PosY, layer->Height, layer->GetHeight(), SidesOf(grip).Y, point.y());
    if (!event.Alt()) drag_.HeightPerWidth = static_cast<double>(layer->GetHeight()) / layer->GetWidth();

    view_.SetHint(QStringLiteral("%1 x %2").arg(layer->GetWidth()).arg(layer->GetHeight()), event.Pos,
                  QStringLiteral("0000 x 0000"));
    view_.Update();
    Notify(ielResizing);
}

void LayerGestures::Rotate(const PointerEvent& event, QPoint step) {
    TIELayer* layer = LayerToChange(ieusLayersAndImage);
    if (!layer) return;
    // What counts is the movement around the centre, counter-clockwise.
    const QPoint center = RotationCenterOf(view_.GetViewport(), *layer);
    const int alongX = event.Pos.y() < center.y() ? -step.x() : step.x();
    const int alongY = event.Pos.x() > center.x() ? -step.y() : step.y();
    drag_.Angle += (alongX + alongY) * kDegreesPerPixel;
    layer->SetRotation(event.Shift() ? Trunc(drag_.Angle / kAngleStep) * kAngleStep : drag_.Angle);

    view_.SetHint(QString::number(layer->Rotate, 'g', 15) + kDegreeSign, event.Pos,
                  QStringLiteral("0000") + kDegreeSign);
    view_.Update();
    Notify(ielRotating);
}

void LayerGestures::MoveCenter(const PointerEvent& event) {
    TIELayer* layer = LayerToChange(ieusNone);
    if (!layer || layer->GetBitmap().IsEmpty()) return;
    const QPointF pixel = ClientToLayer(view_.GetViewport(), *layer, event.Pos);
    layer->RotateCenterX = pixel.x() / layer->GetBitmap().GetWidth();
    layer->RotateCenterY = pixel.y() / layer->GetBitmap().GetHeight();
    const QPoint center(Round(layer->GetWidth() * layer->RotateCenterX),
                        Round(layer->GetHeight() * layer->RotateCenterY));
    ShowPosition(view_, center, event.Pos);
    view_.Update();
}

void LayerGestures::Hover(const PointerEvent& event) {
    const TIEMouseInteract modes = view_.GetMouseInteract();
    if (modes.Has(miRotateLayers)) return ShowRotateCursor(event.Pos);
    if (!modes.HasAny({miMoveLayers, miResizeLayers})) return;

    const Grip grip = UsableGripAt(view_, event.Pos);
    if (grip != Grip::None) return view_.ApplyCursor(ResizeCursorFor(grip));
    const int under = modes.Has(miMoveLayers) ? view_.FindLayerAt(event.Pos.x(), event.Pos.y()) : -1;
    if (under >= 0 && !view_.GetLayer(under).Locked) return view_.ApplyCursor(crIEMove);
    view_.RestoreCursor();
}

void LayerGestures::ShowRotateCursor(QPoint position) {
    if (IsPointInLayer(view_.GetCurrentLayer(), position)) return view_.RestoreCursor();
    const QPoint offset = position - RotationCenterOf(view_.GetViewport(), view_.GetCurrentLayer());
    if (offset.x() == 0 || offset.y() == 0) return;
    if (offset.x() < 0) {
        view_.ApplyCursor(offset.y() < 0 ? crIERotateNW : crIERotateSW);
    } else {
        view_.ApplyCursor(offset.y() < 0 ? crIERotateNE : crIERotateSE);
    }
}

void LayerGestures::Release(const PointerEvent& event) {
    const LayerDrag ended = std::exchange(drag_, {});
    if (ended.Kind == Kind::None) return;
    if (ended.Kind == Kind::Move) view_.RestoreCursor();
    if (ended.Kind == Kind::Resize) view_.Update();  // a lens takes its new size now
    if (ended.Changed && ended.Kind == Kind::Move) Notify(ielMoved);
    if (ended.Changed && ended.Kind == Kind::Resize) Notify(ielResized);
    if (ended.Changed && ended.Kind == Kind::Rotate) Notify(ielRotated);

    // A click beside the current layer was no rotation after all, but the choice of another layer.
    if (ended.Kind != Kind::Rotate || ended.Changed || event.Pos != ended.Pressed) return;
    view_.SetCurrentLayer(view_.FindLayerAt(event.Pos.x(), event.Pos.y()));
    Notify(ielSelected);
}

}  // namespace qm

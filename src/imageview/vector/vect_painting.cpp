// How the vector view draws its objects, their grips and the rubber shapes.
#include <array>

#include "document/objects/painting/measure_painters.h"
#include "imageview/vector/lumivex_vect.h"
#include "imageview/vector/measure_hint.h"
#include "imageview/vector/object_gestures.h"
#include "imageview/windows/window_routines.h"

namespace qm {

// The picture of the objects stays: it is drawn again where it no longer matches the objects, the layers or the view.
void TLumivexVect::Update() {
    TLumivexView::Update();
    PlaceTextEditor();
}

void TLumivexVect::RepaintObjects() {
    UpdateKeepingLayers();
    PlaceTextEditor();
}

void TLumivexVect::RepaintDraggedObjects() {
    UpdateKeepingLayers();
}

void TLumivexVect::ViewChanging(ViewChangingKind kind, double newValue) {
    objectFrame_.Invalidate();
    TLumivexView::ViewChanging(kind, newValue);
}

void TLumivexVect::ViewChange(ViewChangeKind kind) {
    TLumivexView::ViewChange(kind);
    PlaceTextEditor();
}

void TLumivexVect::SetObjAntialias(bool antialias) {
    if (std::exchange(objAntialias_, antialias) == antialias) return;
    objectFrame_.Invalidate();
    RepaintObjects();
}

void TLumivexVect::SetZoomObjectsWidth(bool zoom) {
    zoomObjectsWidth_ = zoom;
    objectFrame_.Invalidate();
    RepaintObjects();
}

void TLumivexVect::SetBitmapResampleFilter(TResampleFilter filter) {
    bitmapResampleFilter_ = filter;
    objectFrame_.Invalidate();
    RepaintObjects();
}

void TLumivexVect::SetAntialiasedMerge(bool merge) {
    antialiasedMerge_ = merge;
    objectFrame_.Invalidate();
    RepaintObjects();
}

ObjectPaintOptions TLumivexVect::PaintOptions(const Viewport* viewport) const {
    return {.Mapping = {viewport, zoomObjectsWidth_},
            .Measures = GetMeasureScale(),
            .Antialias = objAntialias_,
            .Supersample = antialiasedMerge_ && objAntialias_,
            .BitmapResampleFilter = bitmapResampleFilter_,
            .EditedText = GetEditedText(),
            .OnBeforeDrawObject = OnBeforeDrawObject,
            .OnAfterDrawObject = OnAfterDrawObject,
            .OnPresentMeasure = OnPresentMeasure};
}

void TLumivexVect::DrawLayersTo(TIEBitmap& dest) {
    DeactivateTextEdit();
    TLumivexView::DrawLayersTo(dest);
}

void TLumivexVect::DrawObjectsToImage(TIEBitmap& image, bool antialias, int hobj) {
    DeactivateTextEdit();
    objectFrame_.Invalidate();
    ObjectPaintOptions options = PaintOptions(nullptr);
    options.Supersample = antialias;
    objectLayer_.DrawObjectsToImage(Objects(), hobj, image, options);
}

void TLumivexVect::DrawObjectsOntoImage(bool antialias) {
    DrawObjectsToImage(*GetIEBitmap(), antialias);
    Update();
    ImageChange();
}

void TLumivexVect::DrawLayersToBackBuffer(TIEBitmap& dest, const Viewport& viewport, DrawTarget target) {
    TLumivexView::DrawLayersToBackBuffer(dest, viewport, target);
    objectLayer_.DrawnObjectCount = 0;
    if (GetObjectsCount() > 0) PaintObjectsLayer(dest.GetTBitmap(), viewport, target);
}

void TLumivexVect::PaintObjectsLayer(TBitmap& dest, const Viewport& viewport, DrawTarget target) {
    ObjectPaintOptions options = PaintOptions(&viewport);
    if (target == DrawTarget::Screen) {
        NoticeDragging();
        options.Dragging = dragging_;
        options.Supersample &= !dragging_;
    }
    if (target == DrawTarget::Screen) {
        if (options.Dragging && gestures_->IsDraggingObjects()) options.BitmapResampleFilter = rfNone;
        objectFrame_.Draw(objectLayer_, Objects(), dest, options);
    } else {
        objectLayer_.DrawObjectsToBitmap(Objects(), iehAll, dest, options);
    }

    // The grips and marks are for the user to take hold of, never part of a picture.
    if (target != DrawTarget::Screen) return;
    TCanvas canvas(dest);
    DrawSelectionGrips(canvas, Objects(), options.Mapping);
    if (mouseInteractVt_.Has(mivEditPolylinePoints)) DrawPolylinePointMarks(canvas, Objects(), options.Mapping);
}

// The release may go to another window, so a timer watches for it.
void TLumivexVect::NoticeDragging() {
    dragging_ = IEIsPrimaryButtonDown();
    if (dragging_ && !dragTimer_.isActive()) dragTimer_.start();
}

void TLumivexVect::DragTimerTick() {
    if (IEIsPrimaryButtonDown()) return;
    dragTimer_.stop();
    if (std::exchange(dragging_, false)) RepaintObjects();
}

void TLumivexVect::PaintOverlays(TCanvas& canvas) {
    TLumivexView::PaintOverlays(canvas);
    canvas.Pen = RubberPen;
    canvas.Brush = {.Style = bsClear};
    gestures_->PaintRubberShape(canvas);
    measureHint_->Paint(canvas);
}

void TLumivexVect::DrawObjRubberLine(TCanvas& canvas, const TRect& corners) {
    canvas.Polyline(std::array{corners.TopLeft(), QPoint(corners.Right, corners.Bottom)});
}

void TLumivexVect::DrawObjRubberBox(TCanvas& canvas, const TRect& corners) {
    canvas.Rectangle(WithLastPixel(corners));
}

void TLumivexVect::DrawObjRubberEllipse(TCanvas& canvas, const TRect& corners) {
    canvas.Ellipse(WithLastPixel(corners));
}

void TLumivexVect::DrawObjRubberRuler(TCanvas& canvas, const TRect& corners) {
    const ObjectPaintOptions options = PaintOptions(&GetViewport());
    TIECanvas surface(canvas, false);
    PaintJob job{surface, Objects().TemplateObject, options, corners};
    DrawRulerObject(job, std::nullopt);
}

void TLumivexVect::DrawObjRubberAngle(TCanvas& canvas, int hobj, QPoint next) {
    TIEVObjRecord angle = Objects()[hobj];
    const std::size_t placed = GetAnglePointCount(angle);
    if (placed < angle.AnglePoints.size()) angle.AnglePoints[placed] = GetViewport().ScreenToBitmap(next);
    const ObjectPaintOptions options = PaintOptions(&GetViewport());
    TIECanvas surface(canvas, false);
    PaintJob job{surface, angle, options, {}};
    DrawAngleObject(job);
}

}  // namespace qm

// The image view's paint chain: layers into the back buffer, that into a frame with the overlays, the frame on screen.
#include <QElapsedTimer>
#include <QPaintEvent>

#include "document/painting/layer_marks.h"
#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/hint_boxes.h"
#include "imageview/gestures/view_gestures.h"
#include "imageview/view/lumivex_view.h"
#include "platform/scoped.h"

namespace qm {
namespace {

// The ants march no faster than leaves this multiple of their drawing time between two steps.
constexpr int kOutlineRestFactor = 5;
constexpr int kDashPhases = 10;

void DrawVersionText(TCanvas& canvas) {
    const QString text = QStringLiteral("Lumivex Version %1 - 24/2/2010").arg(TLumivexView::GetLumivexVersion());
    canvas.Font = {.Height = 13, .Style = {}, .Color = clBlack};
    canvas.Brush = {clWhite};
    const QSize corner = canvas.GetSize() - canvas.TextExtent(text);
    canvas.TextOut(corner.width(), corner.height(), text);
}

}  // namespace

void TLumivexView::Invalidate() {
    PlaceLayers(viewport_, document_.Layers);
    backBufferDirty_ = true;
    keepLayers_ = false;
    layersKept_ = false;
    viewport()->update();
}

void TLumivexView::UpdateKeepingLayers() {
    if (updateLocks_ > 0) return;
    backBufferDirty_ = true;
    keepLayers_ = true;
    viewport()->update();
}

void TLumivexView::InvalidateBufferRect(const TRect& rect) {
    backBufferDirty_ = true;
    layersKept_ = false;
    viewport()->update(FromClient(rect));
}

int TLumivexView::UnlockPaint() {
    if (UnlockPaintNoRefresh() == 0) Update();
    return paintLocks_;
}

int TLumivexView::UnlockPaintNoRefresh() {
    paintLocks_ = std::max(paintLocks_ - 1, 0);
    return paintLocks_;
}

void TLumivexView::Paint() {
    if (paintLocks_ > 0 || composing_ || !HasParentWindow() || GetClientSize().isEmpty()) return;
    IgnoringFailure([this] { ComposeBackBuffer(); });
    if (!inPaintEvent_) viewport()->update();
}

void TLumivexView::ComposeBackBuffer() {
    if (viewport_.ClientSize() != GetClientSize() || viewport_.ImageSize() != document_.GetCanvasSize()) Update();
    const QSize size = GetClientSize();
    if (backBuffer_.GetSize() != size) {
        backBuffer_.AllocateOrThrow(size.width(), size.height(), ie24RGB);
        backBufferDirty_ = true;
        layersKept_ = false;
    }
    if (!backBufferDirty_) return;

    const ScopedValue composing(composing_, true);
    const ScopeExit clean([this] { backBufferDirty_ = false; });
    DrawLayersToBackBuffer(backBuffer_, Viewport(viewport_), DrawTarget::Screen);
    Fire(OnDrawBackBuffer);
}

void TLumivexView::DrawLayersToBackBuffer(TIEBitmap& dest, const Viewport& viewport, DrawTarget target) {
    if (target == DrawTarget::FlatPicture) {
        ComposeLayers(document_, viewport, dest, OptionsFor(target));
    } else if (layersKept_) {
        CopyRows(keptLayers_, dest);
    } else {
        ComposeForScreen(dest, viewport);
        if (keepLayers_) keptLayers_.AssignImage(dest);
        layersKept_ = keepLayers_;
    }
}

CompositionOptions TLumivexView::OptionsFor(DrawTarget target) const {
    const bool forScreen = target == DrawTarget::Screen;
    const bool plainBackground = backgroundLook_.Style == iebsSolid && backgroundLook_.WallPaper.isNull();
    CompositionOptions options;
    options.ZoomFilter = forScreen && zoomFilterSuspended_ ? rfNone : zoomFilter_;
    options.Unfiltered = forScreen && filterDelayCount_ > 0;
    options.EnableAlphaChannel = enableAlphaChannel_;
    options.SolidBackground = forScreen && plainBackground && !OnDrawBackground;
    options.ResizeLenses = !gestures_->IsResizingLayer();
    return options;
}

void TLumivexView::ComposeForScreen(TIEBitmap& dest, const Viewport& viewport) {
    document_.SyncLayers();
    PlaceLayers(viewport, document_.Layers);
    CompositionOptions options = OptionsFor(DrawTarget::Screen);
    options.PaintBackground = [&] { PaintBackground(dest); };
    options.AfterLayer = [&](int layer) {
        if (layer == GetCurrentLayerIndex()) MarkCurrentLayer(dest.GetTBitmap());
    };
    if (!ComposeLayers(document_, viewport, dest, options)) return dest.Fill(ColorToRGB(GetBackground()));

    if (!document_.Selection.Polygon.Visible) return;
    SelectionPainter(dest.GetCanvas(), viewport, GetCurrentLayer())
        .Shade(document_.Selection.Mask, selectionOptions_, SelectionStyle);
}

void TLumivexView::PaintBackground(TIEBitmap& dest) {
    TCanvas& canvas = dest.GetCanvas();
    const TRect area = TRect::From({{}, dest.GetSize()});
    bool handled = false;
    Fire(OnDrawBackground, canvas, area, handled);
    if (!handled) IEDrawBackground(canvas, backgroundLook_, GetBackground(), area, viewport_.DrawnRect());
}

void TLumivexView::MarkCurrentLayer(TBitmap& dest) {
    const int index = GetCurrentLayerIndex();
    const bool boxed = GetCurrentLayer().VisibleBox;
    const bool sizeable = boxed && mouseInteract_.Has(miResizeLayers) && !GetCurrentLayer().Locked;
    const LayerGrips grips = GetLayerGrips(index);

    if (boxed && mouseInteract_.HasAny({miMoveLayers, miResizeLayers})) {
        Fire(OnDrawLayerBox, dest, index);
        if (!OnDrawLayerBox) DrawLayerBox(dest.GetCanvas(), GetCurrentLayer(), LayerBoxPen);
    }
    if (sizeable && OnDrawLayerGrip) {
        for (int grip = 0; grip < std::ssize(grips); ++grip) Fire(OnDrawLayerGrip, dest, index, grip, grips[grip]);
    } else if (sizeable) {
        DrawGrips(dest.GetCanvas(), std::span(grips).first(grips.size() - 1));
    }
    if (boxed && mouseInteract_.Has(miRotateLayers)) DrawGrips(dest.GetCanvas(), std::span(grips).last(1));
    if (GetCurrentLayer().DimOutside) DimOutside(dest, GetCurrentLayer().ClientAreaBox);
}

void TLumivexView::paintEvent(QPaintEvent* event) {
    const ScopedValue painting(inPaintEvent_, true);
    Paint();
    const QRect exposed = event->rect();
    const TRect pixels = TRect::From({ToClient(exposed.topLeft()), exposed.size() * devicePixelRatioF()});
    IgnoringFailure([&] { ShowFrame(pixels.Inflated(1, 1)); });
}

void TLumivexView::ShowFrame(const TRect& exposed) {
    if (frame_.size() != GetClientSize()) {
        frame_ = QImage(GetClientSize(), QImage::Format_RGB32);
        frame_.fill(ToQColor(GetBackground()));
    }
    if (frame_.isNull()) return;
    const QRect area = exposed.ToQRect() & frame_.rect();
    QPainter(&frame_).drawImage(area.topLeft(), GetBackBuffer().GetImage(), area);

    TCanvas canvas(frame_);
    canvas.Clip = area;
    PaintVideo(canvas);
    IgnoringFailure([&] { PaintOverlays(canvas); });

    QPainter screen(viewport());
    screen.scale(1.0 / devicePixelRatioF(), 1.0 / devicePixelRatioF());
    screen.drawImage(area.topLeft(), frame_, area);
}

void TLumivexView::PaintOverlays(TCanvas& canvas) {
    IgnoringFailure([&] {
        if (paintLocks_ == 0) Fire(OnDrawCanvas, canvas, TRect::From(frame_.rect()));
        PaintSelection(canvas);
        Fire(OnPaint);
    });
    if (drawVersion_) DrawVersionText(canvas);
    if (EnableInteractionHints && !hint_.Text.isEmpty()) {
        IEDrawInteractionHint(canvas, hint_.Position.rx(), hint_.Position.ry(), hint_.Widest, hint_.Text,
                              devicePixelRatioF());
    }
}

void TLumivexView::PaintSelection(TCanvas& canvas) {
    const AreaSelection& selection = document_.Selection;
    bool animated = false;
    for (int index = 0; index <= std::ssize(extraPolygons_); ++index) {
        const TIESelPolygon& polygon = index == 0 ? selection.Polygon : *extraPolygons_[index - 1];
        const bool hasOutline = !polygon.Points.empty() || (index == 0 && !selection.Mask.IsEmpty());
        if (!polygon.Visible || !hasOutline) continue;
        animated |= polygon.Animated;
        if (updateLocks_ == 0) PaintOutline(canvas, TIESelPolygon(polygon), index);
    }

    if (!animated && filterDelayCount_ == 0 && outlineSkipCount_ == 0) {
        outlineTimer_.stop();
    } else if (!outlineTimer_.isActive()) {
        outlineTimer_.start();
    }
    CountDownDelays();
}

void TLumivexView::PaintOutline(TCanvas& canvas, const TIESelPolygon& polygon, int index) {
    const AreaSelection& selection = document_.Selection;
    const SelectionActivity activity = index == 0 ? selection.Activity : SelectionActivity::None;
    const bool open = index == 0 && selection.IsDrawingPolygon();
    const bool fromMask =
        index == 0 && !selection.Mask.IsEmpty() && (selection.IsMaskCurrent() || polygon.Points.empty());
    const bool hasGrips = polygon.Sizeable && polygon.IsRectangle() && activity == SelectionActivity::None;

    const TIELayer& layer = GetCurrentLayer();
    SelectionPainter painter(canvas, viewport_, layer);
    if (OnDrawPolygon) painter.AfterSide = [&](int side, QPoint at) { Fire(OnDrawPolygon, index, side, canvas, at); };
    if (fromMask) {
        PaintMaskOutline(painter);
    } else {
        painter.DrawPolygons(polygon, open);
    }
    if (open) painter.DrawRubberLine(polygon, pointer_.Rubber);
    if (hasGrips) painter.DrawGrips(polygon, SelectionStyle);
    if (polygon.IsRectangle() && !open && (hasGrips || !fromMask))
        DrawSelectionGrid(canvas, painter.ClientBox(polygon));
}

void TLumivexView::PaintMaskOutline(SelectionPainter& painter) {
    if (DelayMaskOutline && outlineSkipCount_ > 0) return;
    QElapsedTimer clock;
    clock.start();
    painter.DrawMaskOutline(document_.Selection, outlinePhase_);
    const int interval = std::max(kOutlineInterval, static_cast<int>(clock.elapsed()) * kOutlineRestFactor);
    if (interval != outlineTimer_.interval()) outlineTimer_.setInterval(interval);
}

void TLumivexView::CountDownDelays() {
    if (outlineSkipCount_ > 0) --outlineSkipCount_;
    if (filterDelayCount_ > 0 && --filterDelayCount_ == 0) Invalidate();
}

void TLumivexView::OutlineTick() {
    if (!isVisible()) return outlineTimer_.stop();
    const auto march = [](TIESelPolygon& polygon) { polygon.Phase = (polygon.Phase + polygon.Animated) % kDashPhases; };
    if (AreaSelection& selection = document_.Selection; selection.Activity == SelectionActivity::None) {
        march(selection.Polygon);
        outlinePhase_ += selection.Polygon.Animated;
        for (const auto& polygon : extraPolygons_) march(*polygon);
    }
    viewport()->update();
}

void TLumivexView::SetHint(const QString& text, QPoint position, const QString& widest) {
    if (text.isEmpty() && hint_.Text.isEmpty()) return;
    hint_ = {text, position, widest};
    viewport()->update();
}

void TLumivexView::DrawBackgroundOnCanvas(TCanvas& canvas) const {
    IEDrawBackground(canvas, backgroundLook_, GetBackground(), TRect::From({{}, MeasureControl()}));
}

void TLumivexView::SetBackground(TColor color) {
    TIEView::SetBackground(color);
    document_.Background = color;
    Update();
    ImageChange();
}

void TLumivexView::SetBackgroundStyle(TIEBackgroundStyle style) {
    backgroundLook_.Style = style;
    Update();
}

void TLumivexView::SetChessboardStyle(int size, TBrushStyle brushStyle) {
    backgroundLook_.ChessboardSize = size;
    backgroundLook_.ChessboardBrushStyle = brushStyle;
}

void TLumivexView::SetWallPaper(const QImage& picture) {
    backgroundLook_.WallPaper = picture.copy();
    Update();
}

void TLumivexView::SetWallPaperStyle(TIEWallPaperStyle style) {
    if (style == backgroundLook_.WallPaperStyle) return;
    backgroundLook_.WallPaperStyle = style;
    Update();
}

void TLumivexView::SetZoomFilter(TResampleFilter filter) {
    if (filter == zoomFilter_) return;
    zoomFilter_ = filter;
    Update();
}

void TLumivexView::SetEnableAlphaChannel(bool enable) {
    enableAlphaChannel_ = enable;
    Update();
}

void TLumivexView::SetDrawVersion(bool draw) {
    drawVersion_ = draw;
    Paint();
}

}  // namespace qm

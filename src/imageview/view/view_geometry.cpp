// The image view's zoom, origin and scroll bars, and Update, which keeps them in step with the document.
#include <QScrollBar>
#include <QWheelEvent>

#include "imageview/view/lumivex_view.h"
#include "platform/arithmetic.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr QSize kWindowlessClientSize{50, 50};
constexpr double kLeastAutoZoom = 1.0;

// How many paints do without the costly parts after the view has moved.
constexpr int kFilterDelay = 4;
constexpr int kOutlineDelay = 2;

// One bitmap pixel in zoomed pixels, at least.
int ScrollUnit(const ViewAxis& axis) {
    return std::max(axis.Zoomed(1), 1);
}

void SetUpScrollBar(QScrollBar& bar, const ViewAxis& axis, int maxOrigin, const TIEScrollBarParams& params) {
    IEShowScrollBar(bar, maxOrigin > 0);
    IESetScrollBarInfo(bar, 0, axis.ClientSize + maxOrigin - 1, axis.ClientSize, axis.Origin);
    bar.setSingleStep(ScrollUnit(axis) * (params.LineStep == -1 ? 1 : params.LineStep));
    if (params.PageStep != -1) bar.setPageStep(ScrollUnit(axis) * params.PageStep);
    bar.setTracking(params.Tracking);
}

}  // namespace

bool TLumivexView::HasParentWindow() const {
    return parentWidget() || isVisible();
}

QSize TLumivexView::GetClientSize() const {
    return HasParentWindow() ? MeasureClient() : kWindowlessClientSize;
}

void TLumivexView::MeasureViewport() {
    viewport_.SetImageSize(document_.GetCanvasSize());
    viewport_.SetClientSize(GetClientSize(), MeasureControl());
    viewport_.HasScrollBars = scrollBars_ != ssNone;
    viewport_.UpdateImagePlacement();
}

void TLumivexView::Update() {
    if (updateLocks_ > 0) return;
    const bool nested = updating_;
    const ScopedValue updating(updating_, true);

    for (TIELayer& layer : document_.Layers.All()) layer.MaskAlphaCache.reset();
    document_.SyncLayers();
    MeasureViewport();
    if (!nested) ApplyAutoZoom();

    // A scroll bar that comes or goes changes the client area, and with that the need for the other one.
    for (int pass = 0; pass < 3 && HasParentWindow(); ++pass) {
        LimitOrigin();
        UpdateScrollBars();
        if (GetClientSize() == viewport_.ClientSize()) break;
        MeasureViewport();
    }
    Invalidate();
}

void TLumivexView::UnlockUpdate() {
    UnlockUpdateNoRefresh();
    Update();
}

void TLumivexView::UnlockUpdateNoRefresh() {
    updateLocks_ = std::max(updateLocks_ - 1, 0);
}

void TLumivexView::ApplyAutoZoom() {
    if (!(AutoFit || AutoStretch || AutoShrink) || viewport_.ImageSize().isEmpty()) return;
    ViewChanging(ViewChangingKind::Zoom, GetZoomX());
    if (AutoFit || AutoShrink) HideScrollBars();
    viewport_.X.Zoom = viewport_.Y.Zoom = std::max(GetAutoZoom(), kLeastAutoZoom);
    viewport_.UpdateImagePlacement();
    ViewChange(ViewChangeKind::Zoom);
    filterDelayCount_ = 0;
    outlineSkipCount_ = 0;
}

double TLumivexView::GetAutoZoom() const {
    if (viewport_.ImageSize() == QSize(1, 1) || viewport_.ClientSize().isEmpty()) return 100.0;
    const double fit = GetFitZoom();
    const bool wanted = AutoFit || (fit < 100.0 ? AutoShrink : AutoStretch);
    return wanted ? fit : 100.0;
}

double TLumivexView::GetFitZoom() const {
    Viewport measured = viewport_;
    measured.SetImageSize(document_.GetCanvasSize());
    measured.SetClientSize(GetClientSize(), MeasureControl());
    const QSize border = QSize(frameWidth(), frameWidth()) * devicePixelRatioF();
    return measured.GetFitZoom(BackgroundMargin(backgroundLook_.Style).expandedTo(border));
}

void TLumivexView::Fit() {
    if (document_.GetCanvasSize().isEmpty()) return;
    HideScrollBars();
    const double zoom = GetFitZoom();
    const bool unchanged = zoom == GetZoomX() && zoom == GetZoomY();
    SetZoom(zoom);
    if (unchanged) Update();
}

void TLumivexView::LimitOrigin() {
    const QPoint last = GetMaxOrigin();
    const bool beyondX = GetViewX() > last.x();
    const bool beyondY = GetViewY() > last.y();
    if (!beyondX && !beyondY) return;
    if (beyondX) ViewChanging(ViewChangingKind::OriginX, last.x());
    if (beyondY) ViewChanging(ViewChangingKind::OriginY, last.y());
    viewport_.SetOrigin(viewport_.Origin());
    ViewChange(ViewChangeKind::Origin);
}

void TLumivexView::ConnectScrollBars() {
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TLumivexView::SetViewX);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TLumivexView::SetViewY);
}

void TLumivexView::UpdateScrollBars() {
    const QPoint last = GetMaxOrigin();
    const bool horizontal = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    const bool vertical = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    SetUpScrollBar(*horizontalScrollBar(), viewport_.X, horizontal ? last.x() : 0, HScrollBarParams);
    SetUpScrollBar(*verticalScrollBar(), viewport_.Y, vertical ? last.y() : 0, VScrollBarParams);
}

void TLumivexView::HideScrollBars() {
    const ScopedValue updating(updating_, true);
    IEShowScrollBar(*horizontalScrollBar(), false);
    IEShowScrollBar(*verticalScrollBar(), false);
    MeasureViewport();
}

void TLumivexView::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    Update();
}

void TLumivexView::SetFlatScrollBars(bool flat) {
    if (flat == flatScrollBars_) return;
    flatScrollBars_ = flat;
    IESetScrollBarsFlat(*this, flat);
    Update();
}

void TLumivexView::SetCenter(bool center) {
    if (center == viewport_.Center) return;
    viewport_.Center = center;
    Update();
}

void TLumivexView::ViewChanging(ViewChangingKind kind, double newValue) {
    Fire(OnViewChanging, kind, newValue);
}

void TLumivexView::ViewChange(ViewChangeKind kind) {
    Fire(OnViewChange, kind);
}

void TLumivexView::SetZoom(double percent) {
    ViewChanging(ViewChangingKind::Zoom, percent);
    ChangeZoom(percent, percent);
}

void TLumivexView::SetZoomX(double percent) {
    ViewChanging(ViewChangingKind::Zoom, percent);
    ChangeZoom(percent, GetZoomY());
}

void TLumivexView::SetZoomY(double percent) {
    ViewChanging(ViewChangingKind::Zoom, percent);
    ChangeZoom(GetZoomX(), percent);
}

void TLumivexView::ChangeZoom(double zoomX, double zoomY) {
    StopSmoothScroll();
    const auto usable = [](double zoom) { return zoom > 0.0 && std::isfinite(zoom); };
    if (!usable(zoomX) || !usable(zoomY) || (zoomX == GetZoomX() && zoomY == GetZoomY())) return;
    DelayCostlyPainting();
    MeasureViewport();
    viewport_.ZoomKeepingCenter(zoomX, zoomY);
    Update();
    Paint();
    ViewChange(ViewChangeKind::Zoom);
}

void TLumivexView::ZoomAroundPoint(int x, int y, double percent) {
    const QPoint pixel = viewport_.ScreenToBitmap({x, y});
    LockPaint();
    const ScopeExit unlock([this] {
        UnlockPaintNoRefresh();
        viewport()->update();
    });
    SetZoom(percent);
    const double ratio = viewport_.X.ZoomRatio();
    SetViewXY(Trunc(pixel.x() * ratio - x + ratio), Trunc(pixel.y() * ratio - y + ratio));
}

void TLumivexView::SetViewXY(int x, int y) {
    ViewChanging(ViewChangingKind::OriginX, x);
    ViewChanging(ViewChangingKind::OriginY, y);
    ScrollTo({x, y});
}

void TLumivexView::SetViewX(int x) {
    ViewChanging(ViewChangingKind::OriginX, x);
    ScrollTo({x, GetViewY()});
}

void TLumivexView::SetViewY(int y) {
    ViewChanging(ViewChangingKind::OriginY, y);
    ScrollTo({GetViewX(), y});
}

void TLumivexView::ScrollTo(QPoint origin) {
    const QPoint before = viewport_.Origin();
    if (origin == before) return;
    viewport_.SetOrigin(origin);
    if (viewport_.Origin() == before) return;

    DelayCostlyPainting();
    Invalidate();
    IESetScrollBarPos(*horizontalScrollBar(), GetViewX());
    IESetScrollBarPos(*verticalScrollBar(), GetViewY());
    Paint();
    ViewChange(ViewChangeKind::Origin);
}

void TLumivexView::DelayCostlyPainting() {
    if (DelayZoomFilter && zoomFilter_ != rfNone && viewport_.IsZoomed()) filterDelayCount_ = kFilterDelay;
    outlineSkipCount_ = kOutlineDelay;
}

void TLumivexView::resizeEvent(QResizeEvent* /*event*/) {
    if (updating_) return;
    StopTransition();
    Update();
}

void TLumivexView::showEvent(QShowEvent* event) {
    TIEView::showEvent(event);
    Update();
}

void TLumivexView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0) return event->ignore();
    Fire(OnMouseWheel, *event);

    // A touchpad sends fractions of a notch.
    wheelRemainder_ += delta;
    const int notches = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ %= QWheelEvent::DefaultDeltasPerStep;
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        Fire(notches > 0 ? OnMouseWheelUp : OnMouseWheelDown, *event);
        if (AutoFit) continue;
        const int direction = (notches > 0) == MouseWheelParams.InvertWheel ? 1 : -1;
        const bool sideways = event->modifiers().testFlag(Qt::ControlModifier);
        if (MouseWheelParams.Action == iemwScroll) ScrollByWheel(direction, sideways);
        if (MouseWheelParams.Action == iemwZoom) ZoomByWheel(direction, ToClient(event->position()));
    }
}

void TLumivexView::ScrollByWheel(int direction, bool sideways) {
    const QPoint last = GetMaxOrigin();
    const bool horizontal = sideways || (last.x() > 0 && last.y() == 0);
    const ViewAxis& axis = horizontal ? viewport_.X : viewport_.Y;
    const int value = MouseWheelParams.Value;
    const int step = MouseWheelParams.Variation == iemwAbsolute ? ScrollUnit(axis) * value
                                                                : std::max(Round(axis.ClientSize * value / 100.0), 1);
    if (horizontal) {
        SetViewX(axis.Origin + direction * step);
    } else {
        SetViewY(axis.Origin + direction * step);
    }
}

void TLumivexView::ZoomByWheel(int direction, QPoint position) {
    const int value = MouseWheelParams.Value;
    const int step = MouseWheelParams.Variation == iemwAbsolute ? value : std::max(Round(value * GetZoom() / 100.0), 1);
    double zoom = GetZoom() + direction * step;
    if (zoom > GetZoom()) Fire(OnZoomIn, zoom);
    if (zoom < GetZoom()) Fire(OnZoomOut, zoom);
    if (MouseWheelParams.ZoomPosition == iemwCenter) {
        SetZoom(zoom);
    } else {
        ZoomAroundPoint(position.x(), position.y(), zoom);
    }
}

}  // namespace qm

// The thumbnail view's layout, its origin and its scroll bars.
#include <QScrollBar>
#include <algorithm>

#include "dialogs/thumbnails/lumivex_mview.h"
#include "imageview/view/view_events.h"
#include "platform/arithmetic.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr int kScrollBarUnits = 65536;
// A scroll bar takes room, which may call for the other bar or for fewer columns.
constexpr int kMostLayoutPasses = 9;

int Along(Qt::Orientation axis, QPoint point) {
    return axis == Qt::Horizontal ? point.x() : point.y();
}
int Along(Qt::Orientation axis, QSize size) {
    return axis == Qt::Horizontal ? size.width() : size.height();
}

bool Includes(TScrollStyle style, Qt::Orientation axis) {
    return style == ssBoth || style == (axis == Qt::Horizontal ? ssHorizontal : ssVertical);
}

}  // namespace

ThumbnailGrid TLumivexMView::LayoutImages() const {
    const int fitting = (MeasureClient().width() - border_.width()) / std::max(border_.width() + thumbSize_.width(), 1);
    return {ImageCount(), gridWidth_ == kAsManyAsFit ? fitting : gridWidth_, thumbSize_, border_,
            displayMode_ == mdSingle};
}

TRect TLumivexMView::ClientRectOf(const ThumbnailGrid& grid, int index) const {
    return grid.CellRect(index).Translated(-origin_.x(), -origin_.y());
}

int TLumivexMView::ImageAtPos(int x, int y) const {
    return displayMode_ == mdSingle ? CurrentFrame() : LayoutImages().IndexAt(origin_ + QPoint(x, y));
}

CellVisibility TLumivexMView::IsImageVisible(int index) const {
    if (!IsIndex(index)) return CellVisibility::Outside;
    const TRect cell = ClientRectOf(LayoutImages(), index);
    const TRect shown = cell.Intersected(TRect::From({{0, 0}, MeasureClient()}));
    if (shown.IsEmpty()) return CellVisibility::Outside;
    return shown == cell ? CellVisibility::Wholly : CellVisibility::Partly;
}

void TLumivexMView::SetDisplayMode(TIEMDisplayMode mode) {
    if (beforePlaying_) {
        beforePlaying_->DisplayMode = mode;
    } else {
        SetAndUpdate(displayMode_, mode);
    }
}

QPoint TLumivexMView::GetMaxOrigin() const {
    const QSize hidden = (LayoutImages().ContentSize() - MeasureClient()).expandedTo({0, 0});
    return {hidden.width(), hidden.height()};
}

void TLumivexMView::SetViewXY(int x, int y) {
    const QPoint limit = GetMaxOrigin();
    const QPoint origin(std::clamp(x, 0, limit.x()), std::clamp(y, 0, limit.y()));
    if (origin == origin_) return;
    origin_ = origin;
    for (const Qt::Orientation axis : {Qt::Horizontal, Qt::Vertical}) {
        IESetScrollBarPos(BarOf(axis), Trunc(Along(axis, origin_) / ScrollFactor(axis)));
    }
    viewport()->update();
}

void TLumivexMView::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    UpdateLayout();
}

void TLumivexMView::SetFlatScrollBars(bool flat) {
    if (flat == flatScrollBars_) return;
    flatScrollBars_ = flat;
    IESetScrollBarsFlat(*this, flat);
    UpdateLayout();
}

void TLumivexMView::Update() {
    for (ThumbnailRecord& record : records_) DropDisplayPicture(record);
    UpdateLayout();
}

void TLumivexMView::UpdateLayout() {
    if (paintLocks_ > 0 || layingOut_) return;
    const ScopedValue layingOut(layingOut_, true);
    const QPoint oldOrigin = origin_;
    for (int pass = 0; pass < kMostLayoutPasses; ++pass) {
        const QSize client = MeasureClient();
        SetViewXY(origin_.x(), origin_.y());
        UpdateScrollBar(Qt::Horizontal);
        UpdateScrollBar(Qt::Vertical);
        if (MeasureClient() == client) break;
    }
    if (origin_ != oldOrigin) DoViewChange(0);
    CallBitmapChangeEvents();
    viewport()->update();
}

void TLumivexMView::resizeEvent(QResizeEvent* event) {
    TIEView::resizeEvent(event);
    UpdateLayout();
}

QScrollBar& TLumivexMView::BarOf(Qt::Orientation axis) const {
    return axis == Qt::Horizontal ? *horizontalScrollBar() : *verticalScrollBar();
}

// Pixels per unit of the scroll bar.
double TLumivexMView::ScrollFactor(Qt::Orientation axis) const {
    const int extent = Along(axis, MeasureClient()) + Along(axis, GetMaxOrigin()) - 1;
    return static_cast<double>(std::max(extent, 1)) / kScrollBarUnits;
}

void TLumivexMView::UpdateScrollBar(Qt::Orientation axis) {
    QScrollBar& bar = BarOf(axis);
    const bool needed = Includes(scrollBars_, axis) && Along(axis, GetMaxOrigin()) > 0;
    if (needed) {
        const auto units = [factor = ScrollFactor(axis)](int pixels) { return Trunc(pixels / factor); };
        IESetScrollBarInfo(bar, 0, kScrollBarUnits - 1, units(Along(axis, MeasureClient())),
                           units(Along(axis, origin_)));
        bar.setSingleStep(units(Along(axis, thumbSize_ + border_)) / 3);  // the wheel over a bar takes three
    }
    IEShowScrollBar(bar, needed);
}

void TLumivexMView::Scroll(Qt::Orientation axis, int sliderAction) {
    QScrollBar& bar = BarOf(axis);
    const TIEScrollBarParams& params = axis == Qt::Horizontal ? HScrollBarParams : VScrollBarParams;
    const int line = params.LineStep == -1 ? Along(axis, thumbSize_ + border_) : params.LineStep;
    const int page = params.PageStep == -1 ? Along(axis, MeasureClient()) : params.PageStep;
    const int last = Along(axis, GetMaxOrigin());
    int origin = Along(axis, origin_);
    switch (sliderAction) {
        case QScrollBar::SliderSingleStepSub: origin -= line; break;
        case QScrollBar::SliderSingleStepAdd: origin += line; break;
        case QScrollBar::SliderPageStepSub: origin -= page; break;
        case QScrollBar::SliderPageStepAdd: origin += page; break;
        case QScrollBar::SliderToMinimum: origin = 0; break;
        case QScrollBar::SliderToMaximum: origin = last; break;
        case QScrollBar::SliderMove:
            if (bar.isSliderDown() && !params.Tracking) return;
            origin = bar.sliderPosition() == bar.maximum() ? last : Trunc(bar.sliderPosition() * ScrollFactor(axis));
            break;
    }
    const ScopedValue byUser(userMessage_, true);
    axis == Qt::Horizontal ? SetViewX(origin) : SetViewY(origin);
    DoViewChange(0);
}

void TLumivexMView::DoViewChange(int change) {
    if (userMessage_) Fire(OnViewChange, change);
}

}  // namespace qm

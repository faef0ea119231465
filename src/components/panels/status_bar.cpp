#include "components/panels/status_bar.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QToolTip>
#include <QWindow>
#include <utility>

#include "components/notify_event.h"
#include "components/painting/pixel_shapes.h"

namespace qm {
namespace {

constexpr int kSide = TStyledStatusBar::kImageSide;

void DrawPanelBevel(QPainter& painter, const QRect& rect, const TStyledStatusPanel& panel) {
    const QColor light = ToQColor(panel.GetColors().BorderHighLightColor);
    const QColor dark = ToQColor(panel.GetColors().BorderShadowColor);
    switch (panel.GetBevel()) {
        case pbsSunkenBorder: StrokeBevel(painter, rect, dark, light); break;
        case pbsRaisedBorder: StrokeBevel(painter, rect, light, dark); break;
        case pbsFlatBorder: StrokeBox(painter, rect, ToQColor(panel.GetColors().FlatBorderColor)); break;
        case pbsNoBorder: break;
    }
}

void DrawPanelText(QPainter& painter, const QRect& rect, const QString& text, TAlignment alignment) {
    painter.drawText(rect, Qt::TextSingleLine | Qt::AlignVCenter | ToQtAlignment(alignment), text);
}

void DrawImageAndText(QPainter& painter, QRect rect, const TStyledStatusPanel& panel, const QIcon& image) {
    const PainterState state(painter);
    painter.setClipRect(rect);
    const int top = rect.top() + (rect.height() - kSide) / 2;
    if (panel.GetAlignment() == taRightJustify) {
        image.paint(&painter, RightEdge(rect) - kSide, top, kSide, kSide);
        DrawPanelText(painter, rect.adjusted(0, 0, -kSide - 2, 0), panel.GetText(), taRightJustify);
        return;
    }
    constexpr int kImageRoom = kSide + 4;
    if (panel.GetAlignment() == taCenter) {
        rect.adjust((rect.width() - painter.fontMetrics().horizontalAdvance(panel.GetText()) - kImageRoom) / 2, 0, 0,
                    0);
    }
    image.paint(&painter, rect.left(), top, kSide, kSide);
    DrawPanelText(painter, rect.adjusted(kImageRoom, 0, 0, 0), panel.GetText(), taLeftJustify);
}

}  // namespace

TStyledStatusBar::TStyledStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName("Status bar");
    UpdateMinHeight();
}

void TStyledStatusBar::SetUseSystemFont(bool useSystemFont) {
    StoreAndRepaint(this, useSystemFont_, useSystemFont);
    UpdateMinHeight();
}

QFont TStyledStatusBar::PaintFont() const {
    return useSystemFont_ ? QApplication::font("QMenu") : font();
}

int TStyledStatusBar::GripSide() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void TStyledStatusBar::UpdateMinHeight() {
    setMinimumHeight(std::max(19, QFontMetrics(PaintFont()).height() + 6));
}

bool TStyledStatusBar::IsOnGrip(QPoint point) const {
    return sizeGrip_ && point.x() > width() - GripSide() && point.y() > height() - GripSide();
}

bool TStyledStatusBar::ShowHint(const QHelpEvent& event) {
    if (simplePanel_) {
        FireEvent(OnHint);
        return false;
    }
    const TStyledStatusPanel* panel = Panels.PanelAt(event.pos());
    if (!panel) return false;
    FireEvent(panel->OnHint);
    QToolTip::showText(event.globalPos(), panel->Hint, this, panel->GetPanelRect());
    return true;
}

bool TStyledStatusBar::event(QEvent* event) {
    if (event->type() == QEvent::FontChange) UpdateMinHeight();
    if (event->type() == QEvent::ToolTip && ShowHint(*static_cast<QHelpEvent*>(event))) return true;
    return QStatusBar::event(event);
}

void TStyledStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(color_));
    painter.setFont(PaintFont());
    Panels.CalcPanelRects();
    if (simplePanel_) {
        DrawPanelText(painter, rect(), simpleText_, taLeftJustify);
    } else {
        PaintPanels(painter);
    }
    if (sizeGrip_ && (window()->windowState() & ~Qt::WindowActive) == Qt::WindowNoState) PaintGrip(painter);
}

void TStyledStatusBar::PaintPanels(QPainter& painter) {
    for (int i = 0; i < Panels.Count(); ++i) {
        const TStyledStatusPanel& panel = Panels[i];
        if (!panel.GetVisible() || !panel.GetPanelRect().intersects(rect())) continue;
        const PainterState state(painter);
        if (panel.GetStyle() == pdsOwnerDraw) {
            FireEvent(OnDrawPanel, painter, panel, panel.GetPanelRect());
        } else {
            PaintTextPanel(painter, panel, i == Panels.Count() - 1);
        }
    }
}

void TStyledStatusBar::PaintTextPanel(QPainter& painter, const TStyledStatusPanel& panel, bool isLast) const {
    const QRect bounds = panel.GetPanelRect() & rect();
    DrawPanelBevel(painter, bounds, panel);
    painter.fillRect(Shrunk(bounds, 1), ToQColor(panel.GetColors().BackColor));
    const QRect content = bounds.adjusted(2, 1, -2 - (isLast && sizeGrip_ ? GripSide() : 0), -1);
    if (panel.GetImageIndex() < 0 || images_.isEmpty()) {
        DrawPanelText(painter, content, panel.GetText(), panel.GetAlignment());
    } else {
        DrawImageAndText(painter, content, panel, images_.value(panel.GetImageIndex()));
    }
}

void TStyledStatusBar::PaintGrip(QPainter& painter) const {
    constexpr int kPitch = 4;
    constexpr int kDots = 3;
    const QPoint corner(width() - kPitch - 1, height() - kPitch - 1);
    for (int row = 0; row < kDots; ++row) {
        for (int column = 0; row + column < kDots; ++column) {
            const QRect dot(corner - QPoint(column, row) * kPitch, QSize(2, 2));
            painter.fillRect(dot.translated(1, 1), ToQColor(clBtnHighlight));
            painter.fillRect(dot, ToQColor(clBtnShadow));
        }
    }
}

void TStyledStatusBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    clickPending_ = !IsOnGrip(event->position().toPoint());
    if (!clickPending_) window()->windowHandle()->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
}

void TStyledStatusBar::mouseMoveEvent(QMouseEvent* event) {
    setCursor(IsOnGrip(event->position().toPoint()) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
}

void TStyledStatusBar::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !std::exchange(clickPending_, false) || !rect().contains(point)) return;
    if (simplePanel_) {
        FireEvent(OnClick);
    } else if (const auto* panel = Panels.PanelAt(point)) {
        FireEvent(panel->OnClick);
    }
}

void TStyledStatusBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (simplePanel_) {
        FireEvent(OnDblClick);
    } else if (const auto* panel = Panels.PanelAt(event->position().toPoint())) {
        FireEvent(panel->OnDblClick);
    }
}

}  // namespace qm

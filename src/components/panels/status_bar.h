// A status bar that paints a row of bevelled panels, or one plain text, and a size grip.
#pragma once

#include <QHelpEvent>
#include <QIcon>
#include <QList>
#include <QPainter>
#include <QStatusBar>
#include <functional>

#include "components/painting/repainting_property.h"
#include "components/panels/status_panels.h"

namespace qm {

// A QStatusBar only so that QMainWindow::setStatusBar takes it; that class's messages and widgets are not shown.
class TStyledStatusBar : public QStatusBar {
public:
    static constexpr int kImageSide = 16;

    explicit TStyledStatusBar(QWidget* parent = nullptr);

    TStyledStatusPanels Panels{*this};
    std::function<void(QPainter& canvas, const TStyledStatusPanel& panel, const QRect& rect)> OnDrawPanel;
    // These three fire in simple mode only; otherwise the panel under the pointer fires its own.
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnHint;

    void SetColor(TColor color) { StoreAndRepaint(this, color_, color); }
    void SetImages(const QList<QIcon>& images) { StoreAndRepaint(this, images_, images); }
    void SetSimplePanel(bool simple) { StoreAndRepaint(this, simplePanel_, simple); }
    void SetSimpleText(const QString& text) { StoreAndRepaint(this, simpleText_, text); }
    void SetSizeGrip(bool sizeGrip) { StoreAndRepaint(this, sizeGrip_, sizeGrip); }
    void SetUseSystemFont(bool useSystemFont);

    QFont PaintFont() const;
    int GripSide() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void UpdateMinHeight();
    bool IsOnGrip(QPoint point) const;
    bool ShowHint(const QHelpEvent& event);
    void PaintPanels(QPainter& painter);
    void PaintTextPanel(QPainter& painter, const TStyledStatusPanel& panel, bool isLast) const;
    void PaintGrip(QPainter& painter) const;

    TColor color_ = clBtnFace;
    QList<QIcon> images_;
    QString simpleText_;
    bool simplePanel_ = false;
    bool sizeGrip_ = true;
    bool useSystemFont_ = true;
    bool clickPending_ = false;
};

}  // namespace qm

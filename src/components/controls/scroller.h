// A slider with an arrow button at each end and a thumb that shows the position.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "components/painting/repainting_property.h"
#include "platform/graphics/color.h"

namespace qm {

class TKrevScroller : public QWidget {
public:
    enum TKindd : std::uint8_t { tbHorizontal, tbVertical };
    static constexpr char Version[] = "1.50, by the Quillomark authors";

    explicit TKrevScroller(QWidget* parent = nullptr);

    int SmallChange = 1;         // arrow buttons and arrow keys
    int LargeChange = 1;         // the track, Page Up and Page Down
    int RepeatStartDelay = 150;  // milliseconds
    int RepeatSpeed = 50;

    // Fired by every step and drag of the user, also one that leaves the position as it was, and by no setter.
    std::function<void(int position)> OnChange;
    std::function<void()> OnClickBtnLT;
    std::function<void()> OnClickBtnRD;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseExit;

    // An assigned position is never negative, whatever Min is.
    int GetPosition() const { return position_; }
    void SetPosition(int position);
    int GetMin() const { return min_; }
    void SetMin(int min);
    // Max does not go below the position.
    int GetMax() const { return max_; }
    void SetMax(int max);

    void SetKind(TKindd kind);
    void SetThumbSize(int size) { StoreAndRepaint(this, thumbSize_, size); }
    void SetThumbShowText(bool show) { StoreAndRepaint(this, thumbShowText_, show); }
    void SetColor(TColor color) { StoreAndRepaint(this, color_, color); }
    void SetColorThumb(TColor color) { StoreAndRepaint(this, colorThumb_, color); }
    void SetColorBand(TColor color) { StoreAndRepaint(this, colorBand_, color); }
    // Appends a line to a tool tip that is already set.
    void SetHintSecondLine(const QString& line);

    QRect ThumbRect() const;
    QString ThumbCaption() const;
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Part { None, Decrease, Increase, Track, Thumb };

    // Geometry is worked out for a horizontal scroller; this turns it for a vertical one.
    QRect Oriented(int along, int across, int length, int thickness) const;
    int Along(QPoint point) const { return kind_ == tbHorizontal ? point.x() : point.y(); }
    int Length() const { return Along({width(), height()}); }
    int Thickness() const { return Along({height(), width()}); }
    int FreeLength() const;
    int ThumbOffset() const;
    QRect PartRect(Part part) const;
    Part PartAt(QPoint point) const;

    void ClickPart(Part part);
    void Step(int distance);
    void DragThumb(int pointer);
    void ReportChange();
    void PaintButton(QPainter& painter, Part part) const;
    void PaintThumb(QPainter& painter) const;

    int position_ = 0;
    int min_ = 0;
    int max_ = 100;
    TKindd kind_ = tbHorizontal;
    int thumbSize_ = 25;
    bool thumbShowText_ = true;
    TColor color_ = clBtnFace;
    TColor colorThumb_ = clBtnFace;
    TColor colorBand_ = clBtnHighlight;

    Part pressed_ = Part::None;
    Part hot_ = Part::None;
    int pressPoint_ = 0;
    int offsetAtPress_ = 0;
    int draggedOffset_ = 0;  // while it is dragged, the thumb moves freely between positions
    QTimer repeatTimer_;
};

}  // namespace qm

// A splitter bar that resizes the control beside it, with a handle that collapses and restores that control.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "components/painting/repainting_property.h"
#include "platform/graphics/color.h"

namespace qm {

// Put it next to its neighbour, in a box layout or by hand. The neighbour is given a fixed width (or height).
class TClickSplitter : public QWidget {
public:
    enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
    enum THandleAlign : std::uint8_t { haLeft, haCenter, haRight };
    static constexpr char Version[] = "Version 0.7";

    explicit TClickSplitter(QWidget* parent = nullptr);
    ~TClickSplitter() override;

    int MinSize = 30;
    // Asked before each move of the drag bar; a click on the handle is not.
    std::function<void(int& newSize, bool& accept)> OnCanResize;
    std::function<void()> OnMoved;
    std::function<void(QPainter& canvas)> OnPaint;

    // The side of the parent that the bar and its neighbour keep to. Throws for alNone and alClient.
    TAlign GetAlign() const { return align_; }
    void SetAlign(TAlign align);
    // These throw when the bar would be too thin for its handle.
    void SetWidth(int width);
    void SetHeight(int height);

    void SetHandled(bool handled);
    void SetHandleSize(int size) { StoreAndRepaint(this, handleSize_, size); }
    void SetHandleAlign(THandleAlign align) { StoreAndRepaint(this, handleAlign_, align); }
    void SetColor(TColor color) { StoreAndRepaint(this, color_, color); }

    QRect HandleRect() const;
    // The way the next click on the handle moves the bar.
    Qt::ArrowType GetArrow() const { return arrow_; }

    // Finds the neighbour. Runs by itself when the bar is first shown.
    void Loaded();
    // Ends a drag without resizing anything.
    virtual void EndSizing();

protected:
    virtual bool AskCanResize(int& newSize);
    virtual bool ClampResize(int& newSize);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Drag {
        int PressPoint;
        int MaxSize;
        std::optional<int> AcceptedSize;
        QPointer<QWidget> Bar;
    };

    bool IsUpright() const { return align_ == alLeft || align_ == alRight; }
    bool FollowsNeighbour() const { return align_ == alLeft || align_ == alTop; }
    int Across(QPoint point) const { return IsUpright() ? point.x() : point.y(); }
    int Extent(QSize size) const { return IsUpright() ? size.width() : size.height(); }
    QPoint Shift(int distance) const { return IsUpright() ? QPoint(distance, 0) : QPoint(0, distance); }
    bool PointOnHandle(QPoint point) const { return handled_ && HandleRect().contains(point); }
    Qt::ArrowType CollapsingArrow() const;

    void SetThickness(int thickness);
    QWidget* FindNeighbour(QPoint point) const;
    int LargestSize() const;
    void DragTo(QPoint pointer);
    void ToggleCollapsed();
    void ApplyNewSize(int newSize);

    TAlign align_ = alLeft;
    bool handled_ = true;
    int handleSize_ = 80;
    THandleAlign handleAlign_ = haCenter;
    TColor color_ = clBtnFace;
    int thickness_ = 7;
    Qt::ArrowType arrow_ = Qt::LeftArrow;

    QPointer<QWidget> neighbour_;
    std::optional<int> appliedSize_;
    int sizeBeforeCollapse_ = 0;
    std::optional<Drag> drag_;
};

}  // namespace qm

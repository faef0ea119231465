// The common base of the widgets that show images: border, background colour, resolution and paint lock.
#pragma once

#include <QAbstractScrollArea>
#include <functional>

#include "imagecore/image_host.h"
#include "imageview/gestures/pointer_event.h"
#include "platform/graphics/platform_bitmap.h"
#include "platform/rect.h"

namespace qm {

enum TBorderStyle : std::uint8_t { bsNone, bsSingle };
enum TScrollStyle : std::uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

// The client area is viewport(), which is also the parent for widgets that float over the picture. Client
// coordinates count device pixels, so that a picture at 100 % is never scaled.
class TIEView : public QAbstractScrollArea, public ImageHost {
public:
    explicit TIEView(QWidget* parent = nullptr);

    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;
    std::function<void()> OnEnter;  // of the keyboard focus
    std::function<void()> OnExit;

    TBorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    // Whether the border is sunken or plain.
    bool GetCtl3D() const { return ctl3D_; }
    void SetCtl3D(bool sunken);

    TColor GetBackground() const override { return background_; }
    void SetBackground(TColor color) override { background_ = color; }

    // A resolution of 0 is ignored.
    int GetDpiX() const override { return dpiX_; }
    int GetDpiY() const override { return dpiY_; }
    virtual void SetDPIX(int dpi);
    virtual void SetDPIY(int dpi);
    void SetDPI(int dpiX, int dpiY) override;

    virtual TBitmap* GetBitmap() { return nullptr; }
    TIEBitmap* GetIEBitmap() override { return nullptr; }
    virtual TIEBitmap* GetAlphaChannel() = 0;
    virtual bool GetHasAlphaChannel() = 0;
    virtual void RemoveAlphaChannel(bool merge) = 0;

    // The view does not repaint while a lock is held. Unlocking answers how many are left.
    virtual void LockPaint() = 0;
    virtual int UnlockPaint() = 0;
    virtual int UnlockPaintNoRefresh() = 0;

    bool HasParentControl() const override { return parentWidget() != nullptr; }
    void RunOnUiThread(std::function<void()> work) override;

    // Between client pixels and the coordinates of viewport().
    QPoint ToClient(QPointF position) const;
    QRect FromClient(const TRect& rect) const;
    PointerEvent ToPointerEvent(const QMouseEvent& event) const;

protected:
    // In device pixels, and right even before the widget has been laid out.
    QSize MeasureClient() const;
    QSize MeasureControl() const;

    // A failure must not cross the event loop, and reporting it would only cause the next paint.
    static void IgnoringFailure(const std::function<void()>& paint);

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ApplyBorder();

    TBorderStyle borderStyle_ = bsSingle;
    bool ctl3D_ = true;
    TColor background_ = clBtnFace;
    int dpiX_ = 0;
    int dpiY_ = 0;
};

}  // namespace qm

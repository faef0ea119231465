// The events of the image view. They are synchronous, and a handler may call back into the view.
#pragma once

#include <functional>

#include "document/selection/grip.h"
#include "imageview/gestures/mouse_interact.h"
#include "imageview/gestures/pointer_event.h"
#include "platform/graphics/canvas.h"

class QKeyEvent;
class QWheelEvent;

namespace qm {

enum class ViewChangeKind : std::uint8_t { Origin, Zoom };
enum class ViewChangingKind : std::uint8_t { OriginX, OriginY, Zoom };

struct ViewEvents {
    std::function<void()> OnImageChange;
    std::function<void(ViewChangingKind kind, double newValue)> OnViewChanging;
    std::function<void(ViewChangeKind kind)> OnViewChange;
    std::function<void(double& newZoom)> OnZoomIn;
    std::function<void(double& newZoom)> OnZoomOut;
    std::function<void(int layer, TIELayerEvent event)> OnLayerNotify;

    // Only for what the mouse does to the selection.
    std::function<void()> OnBeforeSelectionChange;
    std::function<void()> OnSelectionChanging;
    std::function<void()> OnSelectionChange;
    std::function<void()> OnMouseInSel;
    std::function<void(Grip grip)> OnMouseInResizingGrip;

    // While the back buffer is composed. The first three take the place of the view's own drawing.
    std::function<void(TCanvas& canvas, const TRect& area, bool& handled)> OnDrawBackground;
    std::function<void(TBitmap& bitmap, int layer)> OnDrawLayerBox;
    std::function<void(TBitmap& bitmap, int layer, int grip, const TRect& rect)> OnDrawLayerGrip;
    std::function<void()> OnDrawBackBuffer;

    // While it is shown. What these draw lasts until the next paint.
    std::function<void(TCanvas& canvas, const TRect& client)> OnDrawCanvas;
    std::function<void(int polygon, int side, TCanvas& canvas, QPoint point)> OnDrawPolygon;
    std::function<void()> OnPaint;

    // Of the I/O component's live video.
    std::function<void()> OnDShowNewFrame;
    std::function<void()> OnDShowEvent;

    // These come before the view's own handling.
    std::function<void(const PointerEvent& event)> OnMouseDown;
    std::function<void(const PointerEvent& event)> OnMouseMove;
    std::function<void(const PointerEvent& event)> OnMouseUp;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(const QWheelEvent& event)> OnMouseWheel;
    std::function<void(const QWheelEvent& event)> OnMouseWheelUp;
    std::function<void(const QWheelEvent& event)> OnMouseWheelDown;

    // A key goes on to the parent unless the handler accepts the event.
    std::function<void(QKeyEvent& event)> OnKeyDown;
    std::function<void(QKeyEvent& event)> OnKeyUp;
    std::function<void(const QString& text)> OnKeyPress;
    // Asks whether the view wants a key that the window uses too: Tab, the arrows, Return or Escape.
    std::function<void(int key, Qt::KeyboardModifiers modifiers, bool& handled)> OnSpecialKey;
    std::function<void(int key, std::uint32_t scanCode, bool down)> OnVirtualKey;
};

// Calls the handler if there is one. It works on a copy, so a handler may replace itself.
template <typename Handler, typename... Arguments>
void Fire(Handler handler, Arguments&&... arguments) {
    if (handler) handler(std::forward<Arguments>(arguments)...);
}

}  // namespace qm

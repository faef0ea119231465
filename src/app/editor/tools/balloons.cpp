#include "app/editor/tools/balloons.h"

#include <array>

#include "document/objects/object_properties.h"
#include "imagecore/canvas/antialiased_canvas.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr int kUserDataLength = 4;
constexpr double kBodyShare = 0.8;    // of the height; the tail has the rest
constexpr double kCornerShare = 0.1;  // of the width
constexpr double kTextMargin = 1;     // percent
constexpr double kTailMargin = 20;

bool HasTail(TBalloonKind kind) {
    return kind >= bkTailBottomLeft && kind <= bkTailTopRight;
}

bool TailIsOnTop(TBalloonKind kind) {
    return kind == bkTailTopLeft || kind == bkTailTopRight;
}

void DrawBodyWithTail(TIECanvas& canvas, TBalloonKind kind, const TRect& box, int corner) {
    const bool top = TailIsOnTop(kind);
    const bool left = kind == bkTailBottomLeft || kind == bkTailTopLeft;
    const int bodyHeight = Round(box.Height() * kBodyShare);
    const int edge = top ? box.Bottom - bodyHeight : box.Top + bodyHeight;
    canvas.RoundRect({box.Left, top ? edge : box.Top, box.Right, top ? box.Bottom : edge}, {corner, corner});

    const int inward = left ? 1 : -1;
    const QPoint tip(left ? box.Left : box.Right, top ? box.Top : box.Bottom);
    const QPoint outer(tip.x() + inward * (corner / 2), edge);
    const QPoint inner(tip.x() + inward * 2 * corner, edge);

    // The tail's fill reaches into the body, and so opens the outline there however wide the pen is.
    const QPoint overlap(0, (top ? 1 : -1) * Ceil(canvas.Pen.GetWidth() / 2 + 1));
    canvas.Pen.SetStyle(psClear);
    canvas.Polygon(std::array{outer + overlap, outer, tip, inner, inner + overlap});
    canvas.Pen.SetStyle(psSolid);
    canvas.Polyline(std::array{outer, tip, inner});
}

}  // namespace

void MakeBalloon(ObjectProperties& objects, int hobj, TBalloonKind kind) {
    objects.SetObjUserData(hobj, {kind, 0, 0, 0});
    objects.SetObjUserDataLength(hobj, kUserDataLength);
    objects.SetObjText(hobj, kBalloonPrompt);
    if (HasTail(kind)) {
        objects.SetObjMemoMarginLeft(hobj, kTextMargin);
        objects.SetObjMemoMarginRight(hobj, kTextMargin);
        objects.SetObjMemoMarginTop(hobj, TailIsOnTop(kind) ? kTailMargin : kTextMargin);
        objects.SetObjMemoMarginBottom(hobj, TailIsOnTop(kind) ? kTextMargin : kTailMargin);
    } else if (kind == bkRectangle) {
        objects.SetObjPenStyle(hobj, psSolid);
        objects.SetObjBrushStyle(hobj, bsSolid);
        objects.SetObjMemoBorderStyle(hobj, psSolid);
    }
}

void DrawBalloon(const TIEVObjRecord& object, TCanvas& plain, const TRect& corners) {
    if (object.Kind != iokMemo || object.UserData.empty()) return;
    const auto kind = static_cast<TBalloonKind>(object.UserData.front());
    const TRect box = corners.Ordered();
    if (box.IsEmpty()) return;

    TIECanvas canvas(plain);
    canvas.Brush.SetStyle(bsSolid);
    canvas.Brush.SetColor(object.BrushColor);
    canvas.Brush.SetTransparency(object.DrawnTransparency);
    canvas.Pen.SetStyle(psSolid);
    canvas.Pen.SetColor(object.PenColor);
    canvas.Pen.SetWidth(static_cast<float>(object.DrawnPenWidth));
    canvas.Pen.SetTransparency(object.DrawnTransparency);

    const int corner = Round(box.Width() * kCornerShare);
    if (HasTail(kind)) DrawBodyWithTail(canvas, kind, box, corner);
    if (kind == bkRound) canvas.RoundRect(box, {corner, corner});
}

}  // namespace qm

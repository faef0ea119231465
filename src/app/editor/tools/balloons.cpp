#include "app/editor/tools/balloons.h"

#include <QPainterPath>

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

// Body and tail are one outline, so that no seam shows between them, whatever the pen's width and opacity.
QPainterPath BodyWithTail(TBalloonKind kind, const TRect& box, int corner) {
    const bool top = TailIsOnTop(kind);
    const bool left = kind == bkTailBottomLeft || kind == bkTailTopLeft;
    const int bodyHeight = Round(box.Height() * kBodyShare);
    const QRectF body(box.Left, top ? box.Bottom - bodyHeight : box.Top, box.Width(), bodyHeight);
    QPainterPath outline;
    outline.addRoundedRect(body, corner / 2.0, corner / 2.0);

    const int inward = left ? 1 : -1;
    const double base = top ? body.top() + 1 : body.bottom() - 1;
    const QPointF tip(left ? box.Left : box.Right, top ? box.Top : box.Bottom);
    QPainterPath tail(tip);
    const int tailStart = inward * (corner / 2);
    tail.lineTo(tip.x() + tailStart, base);
    tail.lineTo(tip.x() + inward * 2 * corner, base);
    tail.closeSubpath();
    return outline.united(tail);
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
    if (HasTail(kind)) canvas.FillAndStroke(BodyWithTail(kind, box, corner));
    if (kind == bkRound) canvas.RoundRect(box, {corner, corner});
}

}  // namespace qm

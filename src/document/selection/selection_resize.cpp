// Resizing a rectangular selection by one of its grips.
#include <algorithm>
#include <utility>

#include "document/selection/area_selection.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// The two edges of a box along one axis. `Held` is the grip's side: -1 the low edge, 1 the high one, 0 neither.
struct Edges {
    int Low;
    int High;
    int Held;

    int Length() const { return High - Low; }
    // How long the box can get before the held edge leaves the image.
    int Room(int imageSize) const { return Held < 0 ? High : imageSize - Low; }

    // The held edge goes to the outer side of `pixel`. It never meets the other one; crossing it, the two swap.
    void DragTo(int pixel) {
        if (Held < 0) Low = pixel == High ? pixel - 1 : pixel;
        if (Held > 0) High = pixel + 1 == Low ? Low + 1 : pixel + 1;
        if (Low < High) return;
        std::swap(Low, High);
        Held = -Held;
    }

    void SetLength(int length) {
        if (Held < 0) {
            Low = High - length;
        } else {
            High = Low + length;
        }
    }
};

// `follower` takes the length that keeps the proportions; both shrink together where the image ends.
void KeepAspect(Edges& leader, int leaderImageSize, Edges& follower, int followerImageSize, double ratio) {
    if (follower.Held == 0) follower.Held = leader.Held;
    const int longest = std::min(leader.Room(leaderImageSize), Trunc(follower.Room(followerImageSize) / ratio));
    leader.SetLength(std::max(std::min(leader.Length(), longest), 1));
    follower.SetLength(std::max(Round(leader.Length() * ratio), 1));
}

}  // namespace

Grip AreaSelection::ResizeByGrip(Grip grip, QPoint target, const TRect& startBox, bool keepAspect) {
    const GripSides sides = SidesOf(grip);
    if (!Polygon.IsRectangle() || sides == GripSides{} || (keepAspect && startBox.Height() == 0)) return grip;

    const TRect box = Polygon.GetBox();
    const QSize size = GetImageSize();
    Edges x{box.Left, box.Right, sides.X};
    Edges y{box.Top, box.Bottom, sides.Y};
    x.DragTo(target.x());
    y.DragTo(target.y());
    const Grip held = GripHolding({x.Held, y.Held});

    if (keepAspect) {
        const double heightPerWidth = (startBox.Height() + 1.0) / (startBox.Width() + 1.0);
        if (sides.X != 0) {
            KeepAspect(x, size.width(), y, size.height(), heightPerWidth);
        } else {
            KeepAspect(y, size.height(), x, size.width(), 1.0 / heightPerWidth);
        }
    }
    Polygon.Points.clear();
    Polygon.AddRectangle({std::clamp(x.Low, 0, size.width()), std::clamp(y.Low, 0, size.height()),
                          std::clamp(x.High, 0, size.width()), std::clamp(y.High, 0, size.height())});
    return held;
}

}  // namespace qm

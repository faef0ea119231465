// The regions through which transitions reveal the end picture.
#pragma once

#include <QPolygon>
#include <QRegion>
#include <vector>

#include "imagecore/transitions/transition_geometry.h"

namespace qm {

// Gathers many pieces and unites them at once, which is far quicker than one by one.
class TComplexRegion {
public:
    // An empty or inverted rectangle adds nothing.
    void AddRect(const TRect& rect);
    void Add(const QRegion& piece) { pieces_.push_back(piece); }
    void Clear() { pieces_.clear(); }
    QRegion CreateRegion() const;

private:
    std::vector<QRegion> pieces_;
};

// Where the stripes along one axis come from. Near is the left or the top.
enum class Bars : std::uint8_t { None, Far, Near, Both, NearThenFar, FarThenNear };
enum class Shreds : std::uint8_t { None, Far, Near, Middle, Both };

// `reach` is how far the stripes along x and along y have come. Bars arrive in two sets, so theirs ends at twice the
// frame's size, but for Both.
QRegion IETransitionBarsRegion(QSize reach, QSize frame, Bars horizontal, Bars vertical);
// These two are ragged anew at every call.
QRegion IETransitionShredRegion(QSize reach, QSize frame, Shreds horizontal, Shreds vertical);
QRegion IETransitionSpeckleRegion(QSize reach, QSize frame, Edge from);

QRegion IETransitionPolygonRegion(const QPolygon& points);
QRegion IETransitionTriangleRegion(QPoint a, QPoint b, QPoint c);
// `corner` is the size of the ellipse at each corner.
QRegion RoundRectRegion(const TRect& rect, QSize corner);

// Angles are in radians and grow clockwise. The last of the `count` points on the arc is one step short of its end.
QRegion IETransitionPieRegion(QPoint center, int radius, double startAngle, double endAngle, int count);
void IETransitionRotatePoints(QPolygon& points, QPoint center, double angle);

}  // namespace qm

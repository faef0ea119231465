#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <numbers>

#include "imagecore/geometry/angles.h"
#include "imagecore/geometry/curves.h"
#include "imagecore/geometry/distances.h"
#include "imagecore/geometry/rectangles.h"

namespace qm {
namespace {

using std::numbers::pi;
constexpr double kTiny = 1e-6;

TEST(Geometry, SnapsLinesToEighthsOfATurn) {
    const std::pair<QPoint, QPoint> cases[] = {
        {{100, 10}, {100, 0}},     {{10, 100}, {0, 100}},     {{100, 90}, {100, 100}},   {{100, 70}, {100, 100}},
        {{-100, -90}, {-90, -90}}, {{-90, 100}, {-100, 100}}, {{100, -90}, {100, -100}}, {{0, -20}, {20, -20}},
        {{-20, 0}, {-20, 20}},     {{20, 0}, {20, 0}},
    };
    const QPoint anchor(7, -3);
    for (const auto& [reach, expected] : cases) {
        QPoint end = anchor + reach;
        IESnapLineAngle(anchor, end);
        EXPECT_EQ(end - anchor, expected) << reach.x() << ", " << reach.y();
    }
}

TEST(Geometry, RectanglesIncludeTheirEdges) {
    const TRect box{0, 0, 10, 10};
    EXPECT_TRUE(IERectsIntersect({20, 20, 10, 10}, box));
    EXPECT_FALSE(IERectsIntersect({20, 20, 11, 10}, box));
    EXPECT_TRUE(IEPointInRectAnyOrder({10, 0}, {10, 10, 0, 0}));
    EXPECT_EQ(IERectInsideState(box, box), CornersInside::All);
    EXPECT_EQ(IERectInsideState(box, {5, 5, 15, 8}), CornersInside::Some);
    EXPECT_EQ(IERectInsideState(box, {-1, -1, 11, 11}), CornersInside::None);
    EXPECT_EQ(IERectInsideState(box, {2, -5, 8, 15}), CornersInside::None);
}

TEST(Geometry, FitsSizes) {
    EXPECT_EQ(IEFitSize({200, 100}, {50, 50}), QSize(50, 25));
    EXPECT_EQ(IEFitSize({1, 1024}, {16, 16}), QSize(1, 16));
    EXPECT_EQ(IEFitSize({2, 3}, {100, 100}), QSize(66, 100));
    EXPECT_EQ(IEFitSize({49, 49}, {2, 2}), QSize(2, 2));
}

TEST(Geometry, DistanceToSegments) {
    EXPECT_EQ(IEDistPointToSegment({0, 5}, {0, 0}, {10, 0}), 5);
    EXPECT_EQ(IEDistPointToSegment({15, 0}, {0, 0}, {10, 0}), 5);
    EXPECT_EQ(IEDistPointToSegment({-3, 4}, {0, 0}, {10, 0}), 5);
    EXPECT_EQ(IEDistPointToSegment({45'011, 0}, {0, 0}, {10, 0}), kFarAway);
    EXPECT_EQ(IEDistPointToSegment({0, 5}, {INT_MIN, 0}, {INT_MAX, 0}), 5);
}

TEST(Geometry, AThickPolylineIsHitOnBothSides) {
    const std::array points{QPoint(10, 10), QPoint(60, 10), QPoint(60, 60)};
    const PointMapping doubled{.Origin = {10, 10}, .View = {0, 100}, .ZoomX = 2, .ZoomY = 2};
    EXPECT_EQ(IEDistPointToPolyline({50, 95}, points, doubled, 10, false), 0);
    EXPECT_EQ(IEDistPointToPolyline({50, 107}, points, doubled, 10, false), 2);
    EXPECT_EQ(IEDistPointToPolyline({50, 150}, points, doubled, 1, false), 50);
    EXPECT_EQ(IEDistPointToPolyline({50, 150}, points, doubled, 1, true), 0);
    EXPECT_EQ(IEDistPointToPolyline({0, 0}, {}, doubled, 1, true), kFarAway);
}

TEST(Geometry, DistanceToEllipsesAndFrames) {
    const TRect flat{0, 0, 400, 20};
    EXPECT_LT(IEDistPointToEllipse({370, 6}, flat, false, 1), 2) << "the piece that closes the outline";
    EXPECT_GT(IEDistPointToEllipse({200, 10}, flat, false, 1), 7);
    EXPECT_EQ(IEDistPointToEllipse({200, 10}, flat, true, 1), 0);
    EXPECT_EQ(IEDistPointToEllipse({0, 0}, flat, true, -2), INT_MAX);
    EXPECT_LT(IEDistPointToEllipse({0, 0}, {0, 0, 2, 2}, false, 20), 2);

    EXPECT_EQ(IEDistPointToRectFrame({200, 8}, flat, false, 1), 8);
    EXPECT_EQ(IEDistPointToRectFrame({200, 8}, flat, false, 6), 5);
    EXPECT_EQ(IEDistPointToRectFrame({200, 8}, flat, true, 1), 0);
}

TEST(Geometry, PolygonsOwnTheirLeftEdge) {
    const std::array square{QPoint(0, 0), QPoint(10, 0), QPoint(10, 10), QPoint(0, 10)};
    EXPECT_TRUE(IEPointInPolygon({0, 5}, square));
    EXPECT_FALSE(IEPointInPolygon({10, 5}, square));
    EXPECT_TRUE(IEPointInScaledPolygon({29, 5}, square, {.ZoomX = 3}));
    EXPECT_FALSE(IEPointInPolygon({0, 0}, {}));
}

TEST(Geometry, AnglesRunCounterClockwiseOnTheScreen) {
    const QPoint directions[] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(IELineAngle({0, 0}, directions[i]), i * pi / 4, kTiny);
        EXPECT_NEAR(IEAngleAtVertex({1, 0}, {0, 0}, directions[i] * 2), i == 0 ? 2 * pi : i * pi / 4, kTiny);
    }
    EXPECT_EQ(IELineAngle({5, 5}, {5, 5}), 0);

    std::array points{QPoint(110, 100)};
    IERotatePoints(points, {100, 100}, 90);
    EXPECT_EQ(points[0], QPoint(100, 90));
}

TEST(Geometry, CollinearPointsSurviveRounding) {
    for (int i = 1; i < 60; ++i) {
        const QPoint step(i, 7);
        EXPECT_NEAR(IEVectorAngle({0, 0}, step * 3, step), pi, kTiny);
        EXPECT_NEAR(IEVectorAngle({0, 0}, step, step * 3), 0, kTiny);
        EXPECT_NEAR(IEAngleAtVertex({0, 0}, step, step * 3), pi, kTiny);
    }
}

TEST(Geometry, BezierLeavesOutItsFirstPoint) {
    EXPECT_THAT(IEBezierPoints({0, 0}, {0, 80}, {80, 80}, {80, 0}, 2),
                testing::ElementsAre(QPoint(40, 60), QPoint(80, 0)));
}

TEST(Geometry, AStrokeIsAsNearAsTheNearestPointOfItsPen) {
    for (const QPoint end : {QPoint(20, 7), QPoint(0, 15), QPoint(-13, 0), QPoint(-3, -17), QPoint(0, 0)}) {
        const QPoint line[] = {{0, 0}, end};
        for (int i = 0; i < 30 * 30; ++i) {
            const QPoint point(i % 30 * 2 - 30, i / 30 * 2 - 30);
            double nearest = kFarAway;
            for (int j = 0; j < 9 * 9; ++j) {
                nearest = std::min(nearest, IEDistPointToSegment(point + QPoint(j % 9 - 4, j / 9 - 4), {0, 0}, end));
            }
            ASSERT_NEAR(IEDistPointToPolyline(point, line, {}, 9, false), nearest, 1e-9);
        }
    }
}

TEST(Geometry, AbsurdSizesEndInTime) {
    constexpr int kMost = std::numeric_limits<int>::max();
    const TRect everything{-kMost, -kMost, kMost, kMost};
    const QPoint line[] = {{0, 0}, {10, 0}};
    EXPECT_EQ(IEDistPointToPolyline({5, 100}, line, {}, kMost, false), 0);
    EXPECT_EQ(IEDistPointToRectFrame({100, 100}, {0, 0, 10, 10}, false, kMost), 0);
    EXPECT_EQ(IEDistPointToEllipse({5, 5}, everything, true, kMost), 0);
    EXPECT_GE(IEDistPointToEllipse({5, 5}, everything, false, 1), kFarAway);
}

}  // namespace
}  // namespace qm

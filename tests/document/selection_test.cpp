#include <gmock/gmock.h>

#include "platform/io/memory_stream.h"
#include "support/layered_pictures.h"

namespace qm {
namespace {

using testing::ElementsAre;

AreaSelection Selected(const TRect& rect, RectConstraints constraints = {}) {
    AreaSelection selection;
    selection.SetImageSize({100, 80});
    selection.SelectRect(rect, SelectMode::Replace, constraints);
    selection.UpdateMaskFromPolygons();
    return selection;
}

TEST(AreaSelection, OrdersAndLimitsRectangles) {
    EXPECT_FALSE(Selected({10, 10, 10, 50}).HasSelection);
    EXPECT_THAT(Selected({50, 40, 10, 10}).Polygon.Points,
                ElementsAre(QPoint(10, 10), QPoint(50, 10), QPoint(50, 40), QPoint(10, 40)));
    EXPECT_EQ(Selected({90, -5, 500, 500}).GetBounds(), (TRect{90, 0, 99, 79}));
    EXPECT_EQ(Selected({-5, 0, 20, 9}, {.KeepInside = true}).Polygon.GetBox(), (TRect{0, 0, 25, 9}));
    EXPECT_EQ(Selected({10, 10, 30, 11}, {.Square = true}).Polygon.GetBox(), (TRect{10, 10, 30, 30}));
}

TEST(AreaSelection, AddsShapesAndSurvivesAnEmptyOne) {
    AreaSelection selection = Selected({0, 0, 10, 10});
    selection.SelectRect({20, 20, 30, 30}, SelectMode::Add);
    selection.BeginPolygon(SelectMode::Add);
    selection.AddPoint({50, 50});
    selection.RebuildMask();
    EXPECT_EQ(selection.Polygon.Split().size(), 3);
    EXPECT_TRUE(selection.Mask.IsPointInside(5, 5));
    EXPECT_TRUE(selection.Mask.IsPointInside(25, 25));
    EXPECT_FALSE(selection.Mask.IsPointInside(15, 15));

    selection.Polygon.RemoveLastPoint();
    EXPECT_EQ(selection.Polygon.Points.size(), 9);
    selection.Polygon.RemoveLastPolygon();
    EXPECT_TRUE(selection.Polygon.IsRectangle());
}

TEST(AreaSelection, MovingStopsAtTheEdgeOrIsCutThere) {
    AreaSelection stopped = Selected({5, 5, 25, 25});
    stopped.MoveBy({-15, 100}, false);
    EXPECT_EQ(stopped.GetBounds(), (TRect{0, 60, 19, 79}));

    AreaSelection cut = Selected({5, 5, 25, 25});
    cut.MoveBy({-15, 0}, true);
    EXPECT_EQ(cut.GetBounds(), (TRect{0, 5, 9, 24}));
}

TEST(AreaSelection, ResizesByEachGrip) {
    constexpr TRect kStart{20, 20, 59, 39};
    const std::tuple<Grip, QPoint, bool, TRect, Grip> cases[] = {
        {Grip::TopLeft, {10, 5}, false, {10, 5, 59, 39}, Grip::TopLeft},
        {Grip::Right, {70, 0}, false, {20, 20, 71, 39}, Grip::Right},
        {Grip::Left, {59, 0}, false, {58, 20, 59, 39}, Grip::Left},
        {Grip::BottomRight, {9, 50}, false, {10, 20, 20, 51}, Grip::BottomLeft},
        {Grip::Top, {0, 60}, false, {20, 39, 59, 60}, Grip::Bottom},
        {Grip::Right, {79, 0}, true, {20, 20, 80, 50}, Grip::Right},
        {Grip::Bottom, {0, 79}, true, {20, 20, 100, 60}, Grip::Bottom},
    };
    for (const auto& [grip, target, keepAspect, box, held] : cases) {
        AreaSelection selection = Selected(kStart);
        EXPECT_EQ(selection.ResizeByGrip(grip, target, kStart, keepAspect), held);
        EXPECT_EQ(selection.Polygon.GetBox(), box);
    }
}

TEST(AreaSelection, InvertsAndDropsAFullSelection) {
    AreaSelection half = Selected({0, 0, 50, 80});
    half.Invert();
    EXPECT_EQ(half.GetBounds(), (TRect{50, 0, 99, 79}));
    AreaSelection all = Selected({0, 0, 100, 80});
    all.Invert();
    EXPECT_FALSE(all.HasSelection);
}

TEST(AreaSelection, IntensityRewritesAnEightBitMask) {
    AreaSelection selection;
    selection.Mask.AllocateBits(10, 10, 8);
    selection.SetIntensity(255);
    selection.SelectRect({2, 2, 5, 5}, SelectMode::Replace);
    selection.UpdateMaskFromPolygons();
    selection.SetIntensity(128);
    EXPECT_EQ(selection.Mask.GetPixel(4, 4), 128);
    EXPECT_EQ(selection.Mask.GetPixel(5, 4), 0);
}

TEST(AreaSelection, IsRestoredOntoAnotherImage) {
    const std::tuple<SelectionFit, QSize, TRect> cases[] = {
        {SelectionFit::Cut, {50, 80}, {40, 10, 49, 19}},
        {SelectionFit::MoveInside, {50, 80}, {30, 10, 49, 19}},
        {SelectionFit::FollowCanvas, {100, 80}, {60, 5, 79, 14}},
    };
    TMemoryStream stream;
    Selected({40, 10, 60, 20}).SaveToStream(stream, {20, -5});
    for (const auto& [fit, size, bounds] : cases) {
        AreaSelection selection;
        selection.SetImageSize(size);
        stream.SetPosition(0);
        selection.LoadFromStream(stream, fit, {0, 0}, false);
        EXPECT_EQ(selection.GetBounds(), bounds);
        EXPECT_EQ(selection.GetImageSize(), size);
    }
}

TEST(AreaSelection, KeepsItsPlaceOnTheCanvasFromLayerToLayer) {
    Document document = ChartDocument({100, 100});
    AddChartLayer(document, {-10, 30, 40, 40});
    document.Selection.SelectRect({5, 5, 25, 15}, SelectMode::Replace);
    document.Selection.UpdateMaskFromPolygons();
    document.SetCurrentLayer(0);
    EXPECT_EQ(document.Selection.GetBounds(), (TRect{0, 35, 14, 44}));

    document.Layers[1].PosX = 60;
    document.SetCurrentLayer(1);
    EXPECT_FALSE(document.Selection.HasSelection);
}

}  // namespace
}  // namespace qm

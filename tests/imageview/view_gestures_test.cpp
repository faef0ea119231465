#include <QTest>

#include "imagecore/processing/lumivex_proc.h"
#include "imageview/gestures/navigation_gestures.h"
#include "imageview/shown_view.h"

namespace qm {
namespace {

using testing::ElementsAre;
using Gestures = ShownView;

TEST(MouseInteract, ANewItemPushesOutItsRivals) {
    using Set = TIEMouseInteract;
    EXPECT_EQ(CompatibleInteractions({miZoom}, {miZoom, miSelectPolygon}), Set{miSelectPolygon});
    EXPECT_EQ(CompatibleInteractions({miScroll, miZoom}, {miScroll, miZoom, miSelect}), (Set{miZoom, miSelect}));
    EXPECT_EQ(CompatibleInteractions({miMoveLayers}, {miMoveLayers, miResizeLayers, miRotateLayers, miMovingScroll}),
              (Set{miMoveLayers, miRotateLayers, miMovingScroll}));
}

TEST_F(Gestures, ClicksZoomInSteps) {
    for (const auto& [from, in, out] : {std::array{60.0, 75.0, 50.0}, {100, 200, 75}, {150, 250, 100}, {2, 5, 2}}) {
        EXPECT_EQ(NextZoomIn(from), in);
        EXPECT_EQ(NextZoomOut(from), out);
    }
    view.SetMouseInteract({miZoom, miScroll});
    view.OnZoomIn = [](double& zoom) { zoom *= 2; };
    Click({50, 50});
    EXPECT_EQ(view.GetZoom(), 400);
    Click({50, 50}, Qt::RightButton);
    EXPECT_EQ(view.GetZoom(), 300);

    view.SetViewXY(100, 100);
    Drag({50, 50}, {20, 60});
    EXPECT_EQ(view.GetViewport().Origin(), QPoint(130, 90));
    EXPECT_EQ(view.GetZoom(), 300);
}

TEST_F(Gestures, ThePictureGlidesAfterThePointer) {
    SetCanvas({1300, 200});
    view.SetMouseInteract({miMovingScroll});
    Hover({150, 10});
    EXPECT_EQ(view.GetViewX(), 63);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.GetViewX() >= 500; }, 20000));
}

TEST_F(Gestures, RectanglesAreDrawnAddedMovedResizedAndRemoved) {
    int changes = 0;
    view.OnSelectionChange = [&] { ++changes; };
    view.SetMouseInteract({miSelect});
    Drag({60, 50}, {20, 10});
    EXPECT_EQ(SelectionBounds(), (TRect{20, 10, 59, 49}));
    Hover({40, 30});
    EXPECT_EQ(view.GetCursor(), crIEMove);
    Drag({40, 30}, {50, 35});
    EXPECT_EQ(SelectionBounds(), (TRect{30, 15, 69, 54}));
    Hover({70, 30});
    EXPECT_EQ(view.GetCursor(), crIESizeWE);
    Drag({70, 30}, {50, 90});
    EXPECT_EQ(SelectionBounds(), (TRect{30, 15, 50, 54}));

    keys = Qt::ShiftModifier;
    Drag({100, 100}, {400, 120});
    EXPECT_EQ(SelectionBounds(), (TRect{30, 15, 299, 119}));
    EXPECT_EQ(view.GetSelectionPointCount(), 9);

    keys = {};
    Click({5, 5});
    Click({5, 5});
    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(changes, 5);
}

TEST_F(Gestures, AnInvertedSelectionSurvivesBeingMoved) {
    view.SetMouseInteract({miSelect});
    view.Select(0, 0, 200, 200);
    view.InvertSelection();
    Drag({250, 100}, {220, 100});
    EXPECT_EQ(SelectionBounds(), (TRect{170, 0, 269, 199}));
}

TEST_F(Gestures, EllipsesLassosAndTheWandSelect) {
    view.SetMouseInteract({miSelectCircle});
    Drag({100, 100}, {103, 103});
    EXPECT_EQ(view.GetSelectionPointCount(), 50);
    Drag({150, 100}, {190, 120});
    EXPECT_EQ(SelectionBounds(), (TRect{110, 80, 189, 119}));
    EXPECT_FALSE(view.GetSelection().Mask.IsPointInside(112, 82));

    view.SetMouseInteract({miSelectLasso});
    Press({10, 10});
    DragTo({50, 10});
    DragTo({10, 50});
    Release({10, 50});
    EXPECT_EQ(SelectionBounds(), (TRect{10, 10, 49, 49}));

    view.SetMouseInteract({miSelectMagicWand});
    view.MagicWandTolerance = 5;
    Click({100, 100});
    EXPECT_EQ(SelectionBounds(), (TRect{95, 95, 105, 105}));
}

TEST_F(Gestures, APolygonEndsByDoubleClickRightClickOrAnotherMode) {
    view.SetSelectionOptions({iesoRightButtonTerminatePolySelect});
    const std::function<void()> endings[] = {
        [&] {
            view.MouseDown({{10, 90}, Qt::LeftButton, Qt::LeftButton, {}, true});
        },
        [&] {
            Click({0, 0}, Qt::RightButton);
        },
        [&] { view.SetMouseInteract({}); },
    };
    for (const auto& end : endings) {
        view.SetMouseInteract({miSelectPolygon});
        for (const QPoint corner : {QPoint(10, 10), {90, 10}, {10, 90}}) Click(corner);
        EXPECT_TRUE(view.GetSelection().Mask.IsEmpty());
        end();
        EXPECT_EQ(view.GetSelectionPointCount(), 3);
        EXPECT_TRUE(view.GetSelection().Mask.IsPointInside(20, 20));
    }
}

TEST_F(Gestures, ZoomingToARectangleKeepsTheSelection) {
    view.Select(1, 2, 30, 40);
    view.SetMouseInteract({miSelectZoom});
    Drag({100, 100}, {160, 120});
    EXPECT_EQ(view.GetZoom(), 500);
    EXPECT_EQ(view.GetViewport().ScreenToBitmap({150, 100}), QPoint(130, 110));
    EXPECT_EQ(SelectionBounds(), (TRect{1, 2, 29, 39}));
}

TEST_F(Gestures, ADragBeyondTheEdgeScrollsAndKeepsItsAnchor) {
    view.SetZoom(250);
    view.SetViewXY(0, 0);
    view.SetMouseInteract({miSelect});
    Press({51, 51});
    DragTo({340, 100});
    EXPECT_EQ(view.GetViewX(), 0) << "only the timer scrolls";
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetViewX() == view.GetMaxOrigin().x(); }, 20000));
    Release({340, 100});
    EXPECT_EQ(SelectionBounds(), (TRect{20, 20, 299, 39}));
}

TEST_F(Gestures, LayersAreMovedWithOneUndoStepUnlessLocked) {
    TIELayer& layer = AddLayer({50, 50, 100, 60});
    std::vector<TIELayerEvent> events;
    view.OnLayerNotify = [&](int, TIELayerEvent event) { events.push_back(event); };
    view.LayersAutoUndo = true;
    view.GetProc().UndoLimit = 10;
    view.SetCurrentLayer(0);
    view.SetMouseInteract({miMoveLayers, miResizeLayers});
    Drag({70, 70}, {90, 60});
    EXPECT_EQ(layer.GetPos(), QPoint(70, 40));
    EXPECT_THAT(events, ElementsAre(ielSelected, ielBeginMoving, ielMoving, ielMoving, ielMoved));

    layer.Locked = true;
    Drag({70, 40}, {20, 20});
    EXPECT_EQ(QRect(layer.GetPos(), layer.GetSize()), QRect(70, 40, 100, 60));
    EXPECT_EQ(view.GetProc().UndoCount(), 1);
}

TEST_F(Gestures, LayersAreResizedByEachGrip) {
    const std::tuple<QPoint, QPoint, bool, QRect> cases[] = {
        {{50, 50}, {30, 40}, false, {30, 40, 120, 60}},  {{150, 50}, {170, 60}, false, {50, 60, 120, 40}},
        {{150, 100}, {20, 20}, false, {50, 50, 1, 1}},   {{50, 100}, {60, 130}, false, {60, 50, 90, 80}},
        {{50, 75}, {200, 0}, false, {149, 50, 1, 50}},   {{100, 100}, {0, 120}, false, {50, 50, 100, 70}},
        {{150, 75}, {250, 0}, true, {50, 50, 200, 100}}, {{100, 50}, {0, 30}, true, {10, 30, 140, 70}},
        {{150, 50}, {190, 99}, true, {50, 30, 140, 70}}, {{50, 75}, {10, 0}, true, {10, 50, 140, 70}},
    };
    view.SetMouseInteract({miResizeLayers});
    for (const auto& [from, to, keepAspect, expected] : cases) {
        const TIELayer& layer = AddLayer({50, 50, 100, 50});
        keys = keepAspect ? Qt::AltModifier : Qt::NoModifier;
        Drag(from, to);
        EXPECT_EQ(TRect::From({layer.GetPos(), layer.GetSize()}), TRect::From(expected));
    }
}

TEST_F(Gestures, LayersAreTurnedAndTheTurnIsBakedWithTheNextMode) {
    TIELayer& layer = AddLayer({100, 80, 60, 40});
    view.SetMouseInteract({miRotateLayers});
    Drag({130, 100}, {145, 90});
    EXPECT_EQ(QPointF(layer.RotateCenterX, layer.RotateCenterY), QPointF(0.75, 0.25));
    Drag({40, 190}, {216, 190});
    EXPECT_EQ(layer.Rotate, 44);
    keys = Qt::ShiftModifier;
    Drag({40, 190}, {240, 190});
    EXPECT_EQ(layer.Rotate, 90);

    view.SetMouseInteract({miMoveLayers});
    EXPECT_EQ(layer.GetBitmap().GetSize(), QSize(40, 60));
}

TEST_F(Gestures, ASecondButtonDoesNotLoseTheZoomFilter) {
    view.GetIEBitmap()->Fill(clBlack);
    view.GetIEBitmap()->FillRect(0, 0, 149, 199, clWhite);
    view.SetZoom(1000);
    view.SetZoomFilter(rfTriangle);
    view.DelayZoomFilter = true;
    const TColor smooth = ShownAt(151, 100);
    Press({5, 5});
    view.MouseDown({{5, 5}, Qt::RightButton, Qt::LeftButton | Qt::RightButton});
    view.Update();
    EXPECT_NE(ShownAt(151, 100), smooth);
    view.MouseUp({{5, 5}, Qt::RightButton, Qt::LeftButton});
    Release({5, 5});
    EXPECT_EQ(ShownAt(151, 100), smooth);
}

}  // namespace
}  // namespace qm

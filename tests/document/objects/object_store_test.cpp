#include "document/objects/object_store.h"

#include <gmock/gmock.h>

#include "document/objects/hit_test.h"
#include "document/objects/object_properties.h"
#include "document/objects/object_rotation.h"
#include "document/viewport/viewport.h"
#include "imagecore/mask/mask.h"
#include "support/sample_objects.h"

namespace qm {
namespace {

using testing::ElementsAre;

class ObjectStoreTest : public testing::Test {
protected:
    ObjectStore objects;
    ObjectProperties properties{objects};
};

TEST_F(ObjectStoreTest, HandlesStayValidAndOnlyTheLastIsUsedAgain) {
    EXPECT_EQ(properties.GetObjectHandle(0), -1);
    for (int expected = 0; expected < 3; ++expected) EXPECT_EQ(properties.AddNewObject(), expected);
    objects.RemoveObject(0);
    objects.RemoveObject(2);
    EXPECT_EQ(objects.ObjArrayCount(), 2);
    EXPECT_EQ(properties.AddNewObject(), 2);
    EXPECT_EQ(properties.AddNewObject(), 3);

    objects.BringObjectToFront(1, -1);
    EXPECT_THAT(objects.DrawOrder(), ElementsAre(2, 3, 1));
    objects.SendObjectToBack(1, 3);
    EXPECT_THAT(objects.DrawOrder(), ElementsAre(2, 1, 3));
    objects.BringObjectToFront(2, 1);
    objects.SendObjectToBack(iehLast, -1);
    EXPECT_THAT(objects.DrawOrder(), ElementsAre(3, 1, 2));
}

TEST_F(ObjectStoreTest, EqualPicturesShareASlotUntilTheLastUserGoes) {
    const TIEBitmap picture = PictureWithHole();
    for (int hobj = 0; hobj < 2; ++hobj) {
        AddObject(objects, iokBitmap, {0, 0, 9, 9});
        objects.AssignObjBitmap(hobj, &picture);
    }
    const int slot = objects[0].BitmapIdx;
    EXPECT_EQ(objects[1].BitmapIdx, slot);
    objects.RemoveObject(0);
    objects.AssignObjBitmap(1, objects.PictureOf(objects[1]));
    EXPECT_EQ(objects.BitmapPool.UseCount(slot), 1);

    objects.ShareBitmaps = false;
    EXPECT_NE(objects[objects.AddObjectFromRecord(objects[1])].BitmapIdx, slot);
    objects.RemoveObject(1);
    EXPECT_EQ(objects.BitmapPool.GetPoolBitmap(slot), nullptr);

    objects.RemoveAllObjects();
    EXPECT_EQ(objects.BitmapPool.Count(), 1);
    EXPECT_EQ(objects.PictureOf(objects.TemplateObject)->GetWidth(), 64);
}

TEST_F(ObjectStoreTest, ACopyInAnotherStoreShowsItsOwnPicture) {
    const TIEBitmap picture = PictureWithHole();
    AddObject(objects, iokBitmap, {0, 0, 9, 9});
    objects.AssignObjBitmap(0, &picture);
    ObjectStore other;
    const int copy = objects.CopyObjectTo(0, other);
    EXPECT_EQ(other.PictureOf(other[copy])->GetWidth(), 20);
    EXPECT_EQ(other.BitmapPool.UseCount(other.TemplateObject.BitmapIdx), 1);
}

TEST_F(ObjectStoreTest, PropertiesNormaliseWhatTheyAreGiven) {
    const int hobj = properties.AddNewObject();
    properties.SetObjFontName(hobj, "Serif");
    EXPECT_EQ(properties.GetObjFontName(hobj), "");
    properties.SetObjKind(hobj, iokText);
    properties.SetObjFontName(hobj, QString(40, u'x'));
    properties.SetObjText(hobj, "a\r\nb");
    EXPECT_EQ(properties.GetObjFontName(hobj).size(), 31);
    EXPECT_EQ(properties.GetObjText(hobj), "a\nb");

    properties.SetObjPolylinePoints(hobj, std::vector<QPoint>{{0, 0}, {0, 0}, {10, 5}});
    EXPECT_EQ(objects[hobj].PolyPoints.size(), 2);
    EXPECT_EQ(objects[hobj].PolyBaseRect, (TRect{0, 0, 10, 5}));

    const auto& angle = AddObject(objects, iokAngle, {50, 50, 0, 0});
    properties.SetObjLeft(iehLast, 7);
    properties.SetObjTop(iehLast, -3);
    EXPECT_EQ(angle.Rect(), (TRect{7, -3, 57, 47}));
    EXPECT_THAT(angle.AnglePoints, ElementsAre(QPoint(7, -3), QPoint(57, -3), QPoint(57, 47)));
}

TEST_F(ObjectStoreTest, RotationTurnsCounterClockwiseAndKeepsBoxesOrdered) {
    const auto& line = AddObject(objects, iokLine, {0, 0, 100, 0});
    RotateObject(objects, iehLast, ierObject, 90, {});
    EXPECT_EQ(line.Rect(), (TRect{50, 50, 50, -50}));

    const auto& ellipse = AddObject(objects, iokEllipse, {10, 20, 30, 60});
    RotateObject(objects, iehLast, ierImage, 180, {200, 100});
    EXPECT_EQ(ellipse.Rect(), (TRect{170, 40, 190, 80}));
    RotateObject(objects, iehLast, ierImage, 90, {200, 100});
    EXPECT_EQ(ellipse.Rect(), (TRect{40, 10, 80, 30}));

    const auto& angle = AddObject(objects, iokAngle, {6, 16, 34, 36});
    RotateObject(objects, iehLast, ierObject, 90, {});
    EXPECT_EQ(angle.Rect(), (TRect{10, 12, 30, 40}));

    const auto& text = AddObject(objects, iokText, {0, 0, 100, 20});
    RotateObject(objects, iehLast, ierObject, 30, {});
    EXPECT_EQ(text.LogFont->lfEscapement, 300);

    const TIEBitmap picture = PictureWithHole();
    objects.AssignObjBitmap(iehTemplate, &picture);
    const auto& turned = AddObject(objects, iokBitmap, {0, 0, 19, 9});
    RotateObject(objects, iehLast, ierObject, 90, {});
    EXPECT_EQ(objects.PictureOf(turned)->GetWidth(), 10);
    EXPECT_EQ(objects.PictureOf(turned)->GetPixelRGB(0, 19), ToRGB(clRed));
    EXPECT_EQ(objects.PictureOf(objects.TemplateObject)->GetWidth(), 20);
}

TEST_F(ObjectStoreTest, ResizingCanKeepTheProportionsOfTheStart) {
    const std::pair<TIEVGrip, TRect> cases[] = {
        {ievgRight, {0, 0, 120, 60}}, {ievgTopLeft, {20, 10, 100, 50}}, {ievgTopRight, {0, -10, 120, 50}},
        {ievgTop, {20, 10, 100, 50}}, {ievgBottom, {0, 0, 120, 60}},    {ievgBottomLeft, {20, 0, 100, 40}},
    };
    for (const auto& [grip, expected] : cases) {
        TIEVObjRecord box;
        box.SetRect(box.DragStartRect = {0, 0, 100, 50});
        ResizeObjectByGrip(box, grip, {20, 10}, true);
        EXPECT_EQ(box.Rect(), expected) << int{grip};
    }
}

TEST_F(ObjectStoreTest, DistancesFollowTheShapeOfEachKind) {
    const auto distance = [&](int x, int y) { return ObjectDistance(objects, objects[iehLast], {x, y}); };
    auto& box = AddObject(objects, iokBox, {0, 0, 100, 50});
    EXPECT_EQ(distance(50, 20), 20);
    box.BrushStyle = bsSolid;
    EXPECT_EQ(distance(50, 20), 0);

    AddObject(objects, iokLine, {0, 0, 100, 0}).PenWidth = 6;
    EXPECT_EQ(distance(50, 2), 0);
    EXPECT_EQ(distance(50, 10), 7);

    auto& polygon = AddObject(objects, iokPolyline, {});
    SetPolylinePoints(polygon, std::vector<QPoint>{{0, 0}, {10, 0}, {10, 10}});
    polygon.SetRect({100, 100, 200, 200});
    EXPECT_EQ(distance(180, 110), 10);
    polygon.PolyClosed = true;
    polygon.BrushStyle = bsSolid;
    EXPECT_EQ(distance(180, 110), 0);

    const TIEBitmap picture = PictureWithHole();
    AddObject(objects, iokBitmap, {0, 0, 200, 100});
    objects.AssignObjBitmap(iehLast, &picture);
    EXPECT_EQ(distance(20, 80), 0);
    EXPECT_EQ(distance(180, 80), 1000);
}

TEST_F(ObjectStoreTest, TheNearestObjectIsTheTopmostWithinReach) {
    Viewport viewport = Viewport::ActualSize({400, 400});
    viewport.ZoomKeepingCenter(200, 200);
    viewport.SetOrigin({0, 0});
    AddObject(objects, iokLine, {0, 10, 100, 10});
    auto& upper = AddObject(objects, iokLine, {0, 10, 100, 10});
    EXPECT_EQ(FindNearestObject(objects, viewport, {50, 15}, true, 10).Handle, 1);
    EXPECT_EQ(FindNearestObject(objects, viewport, {50, 16}, true, 10).Handle, iehAll);
    upper.ObjFlags.Remove(ievsSelectable);
    EXPECT_EQ(FindNearestObject(objects, viewport, {50, 90}, true).Handle, 0);
    EXPECT_EQ(FindNearestObject(objects, viewport, {50, 90}, false).Handle, 1);
}

TEST(Measures, FollowUnitResolutionAndScale) {
    const MeasureScale scale{.DpiX = 96, .DpiY = 48, .UnitScale = 2};
    EXPECT_DOUBLE_EQ(scale.Factors(ieuCENTIMETERS).X, 2 * 2.54 / 96);
    EXPECT_DOUBLE_EQ(scale.Factors(ieuFEET).Y, 2.0 / 48 / 12);
    EXPECT_DOUBLE_EQ(scale.Factors(ieuPIXELS).Y, 2);
    EXPECT_EQ(scale.Format(1.5, ieuMETERS), "1.50 mt");
}

TEST(Measures, CountEachPolygonOfASelection) {
    std::vector<QPoint> points{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(PolygonsPerimeter(points, {}, false), 40);
    EXPECT_EQ(PolygonsPerimeter(points, {}, true, QPoint(0, 7)), 33);
    points.insert(points.end(), {{kPolygonBreak, kPolygonBreak}, {20, 0}, {20, 10}, {30, 10}, {30, 0}});
    EXPECT_EQ(PolygonsPerimeter(points, {}, false), 80);
    EXPECT_EQ(PolygonsArea(points, {2, 3}), 1200);
}

}  // namespace
}  // namespace qm

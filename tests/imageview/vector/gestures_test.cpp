#include <QProcess>
#include <functional>
#include <optional>

#include "document/objects/polyline_points.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imageview/vector/vect_fixture.h"

namespace qm {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using VectGestures = VectTest;

TEST_F(VectGestures, OneModeAtATime) {
    view.SetMouseInteract({miZoom});
    view.SetMouseInteractVt({mivNewBox, mivNoClickCreate});
    view.SetMouseInteractVt(view.GetMouseInteractVt() | TIEVMouseInteract{mivNewText});
    EXPECT_EQ(view.GetMouseInteractVt(), (TIEVMouseInteract{mivNewText, mivNoClickCreate}));
    EXPECT_TRUE(view.GetMouseInteract().IsEmpty());
    view.SetMouseInteract({miSelect});
    EXPECT_EQ(view.GetMouseInteractVt(), TIEVMouseInteract{mivNoClickCreate});
    view.SetMouseInteractVt({mivMeasureArea});
    EXPECT_EQ(view.GetMouseInteract(), TIEMouseInteract{miSelect});
}

TEST_F(VectGestures, ADragMakesAnObjectAtAnyZoom) {
    const struct {
        TIEVMouseInteractItem Mode;
        Qt::KeyboardModifiers Keys;
        TIEVObjKind Kind;
        TRect Rect;
    } cases[] = {
        {mivNewLine, {}, iokLine, {300, 200, 250, 210}},
        {mivNewRuler, Qt::ControlModifier, iokRuler, {300, 200, 250, 200}},
        {mivNewLineLabel, {}, iokLineLabel, {300, 200, 250, 210}},
        {mivNewBox, {}, iokBox, {250, 200, 300, 210}},
        {mivNewEllipse, Qt::ControlModifier, iokEllipse, {250, 150, 300, 200}},
        {mivNewBitmap, Qt::AltModifier, iokBitmap, {250, 150, 300, 200}},
    };
    view.SetZoom(200);
    int announced = iehNone;
    view.OnNewObject = [&](int hobj) { announced = hobj; };
    for (const auto& [mode, keys, kind, rect] : cases) {
        view.SetMouseInteractVt({mode});
        Drag({300, 200}, {250, 210}, keys);
        EXPECT_EQ(view.GetObjKind(announced), kind);
        EXPECT_EQ(view.GetObjRect(announced), rect) << int{mode};
        EXPECT_THAT(Selected(), ElementsAre(announced));
    }
}

TEST_F(VectGestures, AClickPlacesTheTemplateAndTheRubberShapeLeavesNoTrace) {
    view.SetMouseInteractVt({mivNewBox, mivNoClickCreate});
    const QImage blank = Screen();
    Click({10, 20});
    Press({10, 20});
    MoveTo({90, 90});
    EXPECT_EQ(ScreenAt({50, 90}), clBlack);
    view.CancelInteraction();
    Release({90, 90});
    EXPECT_EQ(view.GetObjectsCount(), 0);
    EXPECT_TRUE(Screen() == blank);

    view.SetMouseInteractVt({mivNewBox});
    Click({10, 20});
    EXPECT_EQ(view.GetObjRect(0), (TRect{10, 20, 73, 83}));
}

TEST_F(VectGestures, SelectsMovesAndResizesWithOneUndoStepEach) {
    AddObject(objects, iokBox, {100, 100, 200, 150}).BrushStyle = bsSolid;
    AddObject(objects, iokLine, {300, 100, 400, 200});
    view.ObjAutoUndo = true;
    view.ObjUndoMode = ieumShared;
    TLumivexProc& proc = view.GetProc();
    proc.UndoLimit = 20;
    view.SetMouseInteractVt({mivEditObjects});

    Drag({50, 50}, {450, 250});
    EXPECT_THAT(Selected(), ElementsAre(0, 1));
    Drag({150, 120}, {160, 140});
    EXPECT_EQ(view.GetObjRect(1), (TRect{310, 120, 410, 220}));
    Click({360, 170}, Qt::ShiftModifier);
    EXPECT_THAT(Selected(), ElementsAre(0));
    Click({360, 170}, Qt::ShiftModifier);
    Click({160, 140});
    EXPECT_THAT(Selected(), ElementsAre(0));

    MoveTo({210, 145});
    EXPECT_EQ(view.GetCursor(), crIESizeWE);
    Drag({210, 145}, {310, 145}, Qt::AltModifier);
    EXPECT_EQ(view.GetObjRect(0), (TRect{110, 120, 310, 220}));
    Drag({110, 120}, {330, 140});
    EXPECT_EQ(view.GetObjRect(0), (TRect{310, 140, 330, 220}));
    Click({600, 400});
    EXPECT_THAT(Selected(), IsEmpty());

    Click({400, 210});
    Drag({411, 221}, {501, 131}, Qt::ControlModifier);
    EXPECT_EQ(view.GetObjRect(1), (TRect{310, 120, 500, 120}));

    ASSERT_EQ(proc.UndoCount(), 4);
    proc.UndoAt(3);
    EXPECT_EQ(view.GetObjRect(0), (TRect{100, 100, 200, 150}));
}

TEST_F(VectGestures, AClickThatChangesNothingLeavesAFullUndoStackAsItWas) {
    AddObject(objects, iokBox, {100, 100, 200, 150}).BrushStyle = bsSolid;
    view.ObjAutoUndo = true;
    view.SetMouseInteractVt({mivEditObjects});
    TLumivexProc& proc = view.GetProc();
    proc.UndoLimit = view.ObjUndoLimit = 1;
    for (const TIEVUndoMode mode : {ieumSeparated, ieumShared}) {
        view.ObjUndoMode = mode;
        Drag({150, 120}, {160, 120});
        Drag({160, 130}, {150, 130});
        Click({600, 400});
    }
    EXPECT_EQ(view.GetObjUndoList().size(), 1);
    ASSERT_EQ(proc.UndoCount(), 1);
    proc.Undo();
    EXPECT_EQ(view.GetObjLeft(0), 110);
}

TEST_F(VectGestures, ChoosingAModeEndsWhatIsUnderWay) {
    view.SetMouseInteractVt({mivNewPolyline});
    Click({100, 100});
    Click({200, 100});
    view.SetMouseInteractVt({mivNewPolyline});
    Click({300, 200});
    EXPECT_EQ(view.GetObjectsCount(), 2);

    view.SetMouseInteractVt({mivDragLength});
    const QImage clean = Screen();
    Press({100, 300});
    MoveTo({200, 300});
    EXPECT_NE(Screen(), clean);
    view.SetMouseInteract({miZoom});
    EXPECT_EQ(ScreenAt({208, 308}), clWhite);
    Release({200, 300});
}

TEST_F(VectGestures, ARulerAndAnAngleShowWhileTheyAreMade) {
    view.SetMouseInteractVt({mivNewRuler});
    Press({100, 100});
    MoveTo({300, 100});
    EXPECT_EQ(ScreenAt({120, 100}), clBlack);
    EXPECT_EQ(ScreenAt({300, 94}), clBlack);
    Release({300, 100});

    view.SetMouseInteractVt({mivNewAngle});
    Click({400, 200});
    Click({500, 200});
    MoveTo({500, 300});
    EXPECT_EQ(ScreenAt({500, 280}), clBlack);
    EXPECT_EQ(ScreenAt({450, 250}), clWhite);
}

TEST_F(VectGestures, AGripPictureKeepsItsHoles) {
    QImage grip(20, 12, QImage::Format_ARGB32);
    grip.fill(Qt::red);
    grip.setPixelColor(2, 2, Qt::transparent);
    view.SetObjGripImage(grip);
    AddObject(objects, iokLine, {100, 100, 200, 200});
    view.AddSelObject(0);
    EXPECT_EQ(view.GripSize, 10);
    EXPECT_EQ(ScreenAt({90, 94}), clRed);
    EXPECT_EQ(ScreenAt({92, 96}), clWhite);
}

TEST_F(VectGestures, AnObjectFollowsADragThatScrollsTheView) {
    AddObject(objects, iokBox, {100, 100, 200, 150}).BrushStyle = bsSolid;
    view.SetZoom(200);
    view.SetViewXY(0, 0);
    view.SetMouseInteractVt({mivEditObjects});
    Press({150, 120});
    MoveTo({375, 120});
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetViewX() > 0; }, 30'000));
    const int last = view.GetViewport().ScreenToBitmap({view.GetViewClientWidth() / 2, 0}).x();
    MoveTo({last, 120});
    Release({last, 120});
    EXPECT_NEAR(view.GetObjLeft(0), last - 50, 1);
}

// The drag timer asks the window system whether the button is still held, so this drag is made with the pointer.
TEST_F(VectGestures, ShadowsReturnWhenTheButtonIsReleased) {
    auto& box = AddObject(objects, iokBox, {100, 100, 200, 150});
    box.BrushStyle = bsSolid;
    box.SoftShadow = {.Enabled = true, .OffsetX = 20};
    view.SetMouseInteractVt({mivEditObjects});
    const auto pointer = [&](QStringList action, std::optional<QPoint> at = {}) {
        if (at) {
            const QPoint screen = view.mapToGlobal(InWindow(*at));
            action << QString::number(screen.x()) << QString::number(screen.y());
        }
        return QProcess::execute("xdotool", action) == 0;
    };
    ASSERT_TRUE(pointer({"mousemove", "--sync"}, QPoint(150, 120)));
    ASSERT_TRUE(pointer({"mousedown", "1"}));
    ASSERT_TRUE(pointer({"mousemove", "--sync"}, QPoint(250, 120)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.GetObjLeft(0) == 200; }, 30'000));
    EXPECT_EQ(ScreenAt({310, 110}), clWhite);
    EXPECT_EQ(ScreenAt({100, 110}), clWhite);
    ASSERT_TRUE(pointer({"mouseup", "1"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ScreenAt({310, 110}) != clWhite; }, 30'000));
}

TEST_F(VectGestures, BuildsPolylinesAndAnglesPressByPress) {
    view.SetMouseInteractVt({mivNewPolyline});
    Click({100, 100});
    Click({200, 110}, Qt::ControlModifier);
    MoveTo({200, 180});
    EXPECT_EQ(ScreenAt({200, 150}), clBlack);
    DoubleClick({200, 200});
    EXPECT_THAT(objects[0].PolyPoints, ElementsAre(QPoint(100, 100), QPoint(200, 100), QPoint(200, 200)));
    EXPECT_THAT(Selected(), ElementsAre(0));

    view.SetMouseInteractVt({mivNewAngle});
    for (const QPoint point : {QPoint(400, 100), QPoint(300, 200), QPoint(420, 230)}) Click(point);
    EXPECT_EQ(view.GetObjRect(1), (TRect{180, 170, 420, 230}));
    view.SetMouseInteractVt({mivEditObjects});
    Drag({300, 200}, {310, 220});
    EXPECT_THAT(objects[1].AnglePoints, ElementsAre(QPoint(400, 100), QPoint(310, 220), QPoint(420, 230)));
}

TEST_F(VectGestures, EditsThePointsOfAStretchedPolyline) {
    auto& polyline = AddObject(objects, iokPolyline, {});
    SetPolylinePoints(polyline, std::vector<QPoint>{{0, 0}, {50, 0}, {50, 50}});
    polyline.SetRect({100, 100, 200, 200});
    view.AddSelObject(0);
    view.ObjAutoUndo = true;
    view.ObjUndoLimit = 9;
    view.SetMouseInteractVt({mivEditPolylinePoints});

    Click({130, 100});
    EXPECT_EQ(ScreenAt({130, 99}), clRed);
    Drag({130, 100}, {130, 40});
    EXPECT_EQ(ScreenAt({130, 40}), clRed);
    EXPECT_EQ(ScreenAt({130, 100}), clWhite);
    for (const QPoint point : {QPoint(200, 200), QPoint(100, 100), QPoint(200, 100)}) Click(point, Qt::ControlModifier);
    EXPECT_THAT(ScaledPolylinePoints(polyline), ElementsAre(QPoint(130, 40), QPoint(200, 100)));
    EXPECT_EQ(view.GetObjUndoList().size(), 4);
}

TEST_F(VectGestures, MeasuresTheSameInEveryDirection) {
    std::vector<double> lengths;
    QString hint;
    view.OnDragLenEnd = [&](double length) { lengths.push_back(length); };
    view.OnMeasureHint = [&](QString& text, double) { hint = text; };
    view.SetMouseInteractVt({mivDragLength});
    Drag({100, 100}, {139, 129});
    Drag({100, 100}, {61, 71});
    EXPECT_THAT(lengths, ElementsAre(50, 50));
    EXPECT_EQ(hint, "50.00 pixels");
    EXPECT_EQ(view.GetObjectsCount(), 0);

    view.SetMouseInteract({miSelect});
    view.SetMouseInteractVt({mivMeasureArea});
    Drag({100, 100}, {196, 148});
    view.SetMUnit(ieuINCHES);
    EXPECT_EQ(hint, "0.50 inches\u00b2");
    EXPECT_EQ(ScreenAt({204, 156}), MakeColor(255, 255, 96));
}

// The points of a polygon selection lie in the current layer's pixels, and so must the line to the pointer.
TEST_F(VectGestures, ThePerimeterMeasuresTheRubberLineInTheLayer) {
    view.AddLayer();
    view.GetIEBitmap()->Assign(PlainPicture(100, 200, clRed));
    TIELayer& layer = view.GetCurrentLayer();
    layer.PosX = 100;
    layer.Width = 200;
    view.Update();
    view.SetMouseInteract({miSelectPolygon});
    view.SetMouseInteractVt({mivMeasurePerimeter});
    Click({120, 50});
    MoveTo({260, 50});
    EXPECT_DOUBLE_EQ(view.GetSelectionPerimeter(), 70);
}

// A box dragged over its other side is put in order when the button is released, also where a command changed the
// selection meanwhile; a project read back puts it in order, and would draw otherwise.
TEST_F(VectGestures, AnObjectTurnedInsideOutByItsGripIsInOrderAfterTheDrag) {
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"deselected", [&] { view.UnSelAllObjects(); }},
        {"another selected",
         [&] {
             view.UnSelAllObjects();
             view.AddSelObject(1);
         }},
        {"another mode chosen", [&] { view.SetMouseInteractVt({mivEditObjects}); }},
    };
    AddObject(objects, iokBox, {100, 100, 200, 150}).BrushStyle = bsSolid;
    AddObject(objects, iokText, {300, 300, 400, 330});
    view.SetMouseInteractVt({mivEditObjects});
    for (const auto& [name, change] : changes) {
        view.SetObjRect(0, {100, 100, 200, 150});
        view.UnSelAllObjects();
        view.AddSelObject(0);
        Press({200, 125});
        MoveTo({120, 125});
        MoveTo({50, 125});
        change();
        MoveTo({40, 125});
        Release({40, 125});
        const TRect rect = view.GetObjRect(0);
        EXPECT_TRUE(rect.Left <= rect.Right && rect.Top <= rect.Bottom)
            << name << ": " << rect.Left << "," << rect.Top << " to " << rect.Right << "," << rect.Bottom;
    }
}

}  // namespace
}  // namespace qm

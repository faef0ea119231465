#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "imagecore/bitmap/bitmap_equality.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imageview/shown_view.h"

namespace qm {
namespace {

using testing::ElementsAre;

class ImageView : public ShownView {
protected:
    void TurnWheel(int delta, Qt::KeyboardModifiers modifiers = {}) {
        QWheelEvent event({30, 20}, {}, {}, {0, delta}, {}, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    }
};

TEST_F(ImageView, AnnouncesZoomAndOriginChanges) {
    std::vector<double> zooms;
    std::vector<ViewChangeKind> changes;
    view.OnViewChanging = [&](ViewChangingKind kind, double value) {
        if (kind == ViewChangingKind::Zoom) zooms.push_back(value);
    };
    view.OnViewChange = [&](ViewChangeKind kind) { changes.push_back(kind); };
    view.SetZoom(100);
    view.SetZoom(-1);
    view.SetViewX(-5);
    view.ZoomAroundPoint(40, 30, 400);
    EXPECT_THAT(zooms, ElementsAre(100, -1, 400));
    EXPECT_THAT(changes, ElementsAre(ViewChangeKind::Zoom, ViewChangeKind::Origin));
    EXPECT_LE((view.GetViewport().ScreenToBitmap({40, 30}) - QPoint(40, 30)).manhattanLength(), 2);
}

TEST_F(ImageView, ScrollBarsComeAndGoAndScroll) {
    view.SetScrollBars(ssBoth);
    EXPECT_EQ(view.GetViewClientWidth(), 300);
    view.SetZoom(300);
    EXPECT_LT(view.GetViewClientWidth(), 300);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), view.GetMaxOrigin().y());

    view.SetViewXY(0, 10);
    view.verticalScrollBar()->triggerAction(QScrollBar::SliderSingleStepAdd);
    EXPECT_EQ(view.GetViewY(), 13);
    view.horizontalScrollBar()->triggerAction(QScrollBar::SliderPageStepAdd);
    EXPECT_EQ(view.GetViewX(), view.GetViewClientWidth());

    view.Fit();
    EXPECT_EQ(view.GetZoom(), 100);
    EXPECT_EQ(view.GetViewClientWidth(), 300);
    EXPECT_FALSE(view.ImageScrollable());
}

TEST_F(ImageView, ZoomsByItself) {
    const std::tuple<bool ViewSettings::*, int, double> cases[] = {
        {&ViewSettings::AutoShrink, 1200, 25},   {&ViewSettings::AutoShrink, 100, 100},
        {&ViewSettings::AutoStretch, 1200, 100}, {&ViewSettings::AutoStretch, 100, 300},
        {&ViewSettings::AutoFit, 1, 100},        {&ViewSettings::AutoFit, 60000, 1},
    };
    for (const auto& [setting, width, zoom] : cases) {
        view.*setting = true;
        SetCanvas({width, 1});
        EXPECT_EQ(view.GetZoom(), zoom) << width;
        view.*setting = false;
    }
}

TEST_F(ImageView, TheWheelZoomsOrScrolls) {
    SetCanvas({900, 900});
    TurnWheel(60);
    EXPECT_EQ(view.GetZoom(), 100);
    TurnWheel(60);
    EXPECT_EQ(view.GetZoom(), 92);

    view.MouseWheelParams.Action = iemwScroll;
    view.SetViewXY(0, 0);
    TurnWheel(-120);
    TurnWheel(-120, Qt::ControlModifier);
    EXPECT_EQ(view.GetViewport().Origin(), QPoint(24, 16));
}

TEST_F(ImageView, LocksHoldBackUpdatesAndPainting) {
    view.LockUpdate();
    SetCanvas({100, 100});
    EXPECT_EQ(view.GetViewport().ImageLeft(), 0);
    view.UnlockUpdate();
    EXPECT_EQ(view.GetViewport().ImageLeft(), 100);

    int composed = 0;
    view.OnDrawBackBuffer = [&] { ++composed; };
    view.LockPaint();
    view.Paint();
    EXPECT_EQ(view.UnlockPaint() + composed, 0);
    view.Paint();
    view.Paint();
    EXPECT_EQ(composed, 1);
}

TEST_F(ImageView, KeepsTheComposedLayersUntilTheNextUpdate) {
    view.UpdateKeepingLayers();
    const TColor before = ShownAt(5, 5);
    view.GetIEBitmap()->Fill(clRed);
    view.UpdateKeepingLayers();
    EXPECT_EQ(ShownAt(5, 5), before);
    view.Update();
    EXPECT_EQ(ShownAt(5, 5), clRed);
}

TEST_F(ImageView, FlatPicturesIgnoreZoomAndScrolling) {
    AddLayer({250, 150, 80, 80}).Transparency = 99;
    TIEBitmap plain;
    view.DrawLayersTo(plain);
    view.SetZoom(250);
    const TRect box = view.GetLayer(1).ClientAreaBox;
    TIEBitmap zoomed;
    view.DrawLayersTo(zoomed);
    EXPECT_TRUE(IEBitmapsEqual(plain, zoomed));
    EXPECT_EQ(view.GetLayer(1).ClientAreaBox, box);

    view.FlattenLayers();
    EXPECT_EQ(view.GetLayerCount(), 1);
    EXPECT_TRUE(IEBitmapsEqual(plain, *view.GetIEBitmap()));
}

TEST_F(ImageView, MarksTheCurrentLayerAndTheSelection) {
    AddLayer({50, 50, 100, 100}).DimOutside = true;
    view.SetMouseInteract({miResizeLayers});
    EXPECT_EQ(ShownAt(150, 100), 0xBAFFFF);
    EXPECT_EQ(ShownAt(10, 10), 0x616161);

    int grips = 0;
    view.OnDrawLayerGrip = [&](TBitmap&, int, int grip, const TRect&) { EXPECT_EQ(grip, grips++); };
    view.Select(60, 60, 70, 70);
    view.SetSelectionOptions({iesoFilled});
    EXPECT_EQ(ShownAt(65, 65), ToColor(ChartColor(15, 15, 1)) ^ 0xFFFFFF);
    EXPECT_EQ(grips, 9);
}

TEST_F(ImageView, ComponentsFollowTheCurrentBitmap) {
    TLumivexProc& proc = view.GetProc();
    view.AddLayer();
    EXPECT_EQ(proc.GetBitmap(), &view.GetLayer(1).GetBitmap());
    {
        TIEBitmap own(5, 5, ie24RGB);
        view.SetExternalBitmap(&own);
        EXPECT_EQ(proc.GetBitmap(), &own);
        view.SetExternalBitmap(nullptr);
    }
    EXPECT_EQ(proc.GetBitmap(), view.GetIEBitmap());
    view.Paint();
    view.RemoveLayer(1);
    EXPECT_EQ(proc.GetBitmap(), &view.GetLayer(0).GetBitmap());
}

TEST_F(ImageView, ThePlatformBitmapSharesThePixels) {
    view.Blank();
    EXPECT_TRUE(view.IsEmpty());
    view.GetBitmap()->SetSize(300, 200);
    view.GetBitmap()->GetCanvas().SetPixel(7, 8, clRed);
    view.Update();
    EXPECT_EQ(ShownAt(7, 8), clRed);

    view.SetLegacyBitmap(false);
    EXPECT_EQ(view.GetBitmap(), nullptr);
    TBitmap copy;
    view.CopySelectionTo(copy);
    EXPECT_EQ(copy.GetCanvas().GetPixel(7, 8), clRed);
}

TEST_F(ImageView, CopiesFillsAndClearsTheSelection) {
    view.SelectionBase = iesbBitmap;
    view.Select(10, 10, 20, 20);
    view.Select(30, 10, 40, 20, SelectMode::Add);
    TLumivexView other;
    view.CopySelectionTo(other);
    ASSERT_EQ(other.GetIEBitmap()->GetSize(), QSize(30, 10));
    EXPECT_EQ(other.GetIEBitmap()->GetPixelRGB(29, 9), ChartColor(39, 19, 0));
    EXPECT_EQ(other.GetIEBitmap()->GetPixelRGB(15, 5), ToRGB(clWhite));

    view.FillSelection(ToRGB(clRed));
    EXPECT_EQ(ShownAt(39, 19), clRed);
    view.SetAlphaInSelection(0);
    EXPECT_EQ(ShownAt(39, 19), clWhite);
    EXPECT_EQ(ShownAt(25, 15), ToColor(ChartColor(25, 15, 0)));
}

TEST_F(ImageView, EverySourceOfUndoRestores) {
    TLumivexProc& proc = view.GetProc();
    proc.UndoLimit = 10;
    AddLayer({10, 10, 40, 40});
    const auto pixel = [&] { return view.GetLayer(1).GetBitmap().GetPixelRGB(3, 3); };
    const auto undo = [&] {
        proc.Undo();
        proc.ClearLastUndo();
    };

    view.Select(15, 15, 30, 30);
    proc.SaveUndo(ieusSelection);
    view.Deselect();
    undo();
    EXPECT_EQ(SelectionBounds(), (TRect{5, 5, 19, 19}));

    for (const TIEUndoSource source : {ieusImage, ieusLayersAndImage, ieusProject}) {
        proc.SaveUndo(source);
        view.Clear();
        undo();
        EXPECT_EQ(pixel(), ChartColor(3, 3, 1)) << int{source};
    }

    // The older entry must still find its layer after the newer one has made all layers anew.
    proc.SaveUndo(ieusLayers);
    view.GetLayer(1).PosX = 99;
    proc.SaveUndo(ieusProject);
    view.RemoveLayer(1);
    undo();
    EXPECT_EQ(view.GetLayer(1).PosX, 99);
    undo();
    EXPECT_EQ(view.GetLayer(1).PosX, 10);
    EXPECT_EQ(proc.GetBitmap(), view.GetIEBitmap());

    // The layers stream holds no turns, yet a step of the whole project keeps them.
    view.GetLayer(1).SetRotation(30);
    view.GetLayer(1).RotateCenterX = 0.25;
    proc.SaveUndo(ieusProject);
    view.RemoveLayer(1);
    undo();
    EXPECT_EQ(view.GetLayer(1).Rotate, 30);
    EXPECT_EQ(view.GetLayer(1).RotateCenterX, 0.25);
}

TEST_F(ImageView, RedoBringsBackWhatTheUndoTookWhicheverLayerIsCurrent) {
    TLumivexProc& proc = view.GetProc();
    proc.UndoLimit = 10;
    AddLayer({10, 10, 40, 40});
    TIELayer& layer = view.GetLayer(1);
    for (const TIEUndoSource source : {ieusImage, ieusLayersAndImage}) {
        view.SetCurrentLayer(1);
        const TIEBitmap before = layer.GetBitmap();
        proc.SaveUndo(source);
        view.Clear();
        layer.PosX = 20;
        const TIEBitmap cleared = layer.GetBitmap();
        view.SetCurrentLayer(0);

        proc.Undo(true);
        proc.ClearLastUndo();
        EXPECT_TRUE(IEBitmapsEqual(layer.GetBitmap(), before)) << int{source};
        proc.Redo();
        proc.ClearLastRedo();
        EXPECT_TRUE(IEBitmapsEqual(layer.GetBitmap(), cleared)) << int{source};
        EXPECT_EQ(layer.PosX, 20);
        EXPECT_FALSE(IEBitmapsEqual(view.GetLayer(0).GetBitmap(), cleared));
    }
}

TEST_F(ImageView, TheDelayedFilterComesBack) {
    window.show();
    view.GetIEBitmap()->Fill(clBlack);
    view.GetIEBitmap()->FillRect(0, 0, 149, 199, clWhite);
    view.DelayZoomFilter = true;
    view.SetZoomFilter(rfTriangle);
    view.SetZoom(200);
    view.SetZoom(1000);
    const auto isSharp = [&] { return ShownAt(151, 100) == clBlack || ShownAt(151, 100) == clWhite; };
    EXPECT_TRUE(isSharp());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isSharp(); }, 20000));
}

TEST_F(ImageView, AsksBeforeGivingUpSpecialKeys) {
    std::vector<int> pressed;
    view.OnKeyDown = [&](QKeyEvent& event) { pressed.push_back(event.key()); };
    view.OnSpecialKey = [](int key, Qt::KeyboardModifiers, bool& handled) { handled = key == Qt::Key_Tab; };
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_THAT(pressed, ElementsAre(Qt::Key_Tab));
    QTest::keyPress(&view, Qt::Key_Shift);
    EXPECT_EQ(view.GetCursor(), crIECrossPlus);
    QTest::keyRelease(&view, Qt::Key_Shift);
    EXPECT_EQ(view.GetCursor(), crIECross);
}

}  // namespace
}  // namespace qm

// The image view's less used events and options, and layers that a damaged file could describe.
#include <QTest>

#include "imageio/lumivex_io.h"
#include "imageview/shown_view.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

using testing::ElementsAre;
using testing::Pair;
using ViewOptions = ShownView;

TEST_F(ViewOptions, AnExtraOutlineReportsItsSides) {
    std::vector<std::pair<int, int>> sides;
    view.OnDrawPolygon = [&](int polygon, int side, TCanvas&, QPoint) { sides.emplace_back(polygon, side); };
    view.NewSelPolygon(clRed, clRed, false, false).AddRectangle({10, 10, 50, 40});
    EXPECT_EQ(view.viewport()->grab().toImage().pixelColor(30, 39), QColor(Qt::red));
    EXPECT_THAT(sides, ElementsAre(Pair(1, 1), Pair(1, 2), Pair(1, 3), Pair(1, 0)));
    EXPECT_FALSE(view.HasSelection());
}

TEST_F(ViewOptions, TheRightButtonPicksLayersOnlyWhenAskedTo) {
    AddLayer({10, 10, 50, 50});
    AddLayer({100, 10, 50, 50});
    view.SetMouseInteract({miMoveLayers});
    Click({20, 20}, Qt::RightButton);
    EXPECT_EQ(view.GetCurrentLayerIndex(), 2);
    view.SetSelectionOptions({iesoRightButtonSelectLayers});
    Click({20, 20}, Qt::RightButton);
    EXPECT_EQ(view.GetCurrentLayerIndex(), 1);
}

TEST_F(ViewOptions, EachAxisZoomsAlone) {
    view.SetZoomX(200);
    EXPECT_EQ(ShownAt(0, 20), ToColor(ChartColor(75, 20, 0)));
    view.SetZoomY(400);
    EXPECT_EQ(ShownAt(2, 4), ToColor(ChartColor(76, 76, 0)));
}

TEST_F(ViewOptions, VirtualKeysAreReportedBothWays) {
    std::vector<std::pair<int, bool>> reported;
    view.OnVirtualKey = [&](int key, std::uint32_t, bool down) { reported.emplace_back(key, down); };
    QTest::keyClick(&view, Qt::Key_F7);
    EXPECT_THAT(reported, ElementsAre(Pair(Qt::Key_F7, true), Pair(Qt::Key_F7, false)));
}

TEST_F(ViewOptions, TheResolutionReachesTheIOComponent) {
    const TIOParamsVals& params = view.GetIO().Params;
    view.SetDPI(72, 96);
    view.SetDPI(0, 150);
    EXPECT_EQ(QSize(params.GetDpiX(), params.GetDpiY()), QSize(72, 150));
}

TEST_F(ViewOptions, LayersAreSynchronisedAtOnceEvenUnderAnUpdateLock) {
    const TIELayer& small = AddLayer({0, 0, 20, 20});
    view.LockUpdate();
    view.SetLayersSync(true);
    view.SetLayersSync(false);
    EXPECT_EQ(small.GetSize(), QSize(300, 200));
}

TEST_F(ViewOptions, ZoomsToTheSelectionOfAStretchedLayer) {
    TIELayer& layer = AddLayer({40, 20, 100, 80});
    layer.Width = 200;
    layer.Height = 160;
    view.SelectionBase = iesbBitmap;
    view.Select(10, 10, 40, 30);
    view.ZoomToSelection();
    EXPECT_EQ(view.GetZoom(), 500);
    EXPECT_EQ(view.GetViewport().ScreenToBitmap({0, 0}), QPoint(60, 40));
}

TEST_F(ViewOptions, EveryPixelFormatIsShownAndCopiedOut) {
    view.SetLegacyBitmap(false);
    for (const auto format : {ie1g, ie8p, ie8g, ie16g, ie24RGB, ie32RGB, ieRGB48}) {
        SetCanvas({300, 200});
        view.GetIEBitmap()->Fill(clWhite);
        view.GetIEBitmap()->SetPixelFormat(format);
        view.Select(10, 10, 30, 20);
        EXPECT_EQ(ShownAt(5, 5), clWhite) << int{format};
        TBitmap copy;
        view.CopySelectionTo(copy);
        EXPECT_EQ(QSize(copy.GetWidth(), copy.GetHeight()), QSize(20, 10)) << int{format};
        EXPECT_EQ(view.GetIEBitmap()->GetPixelFormat(), format);
    }
}

TEST_F(ViewOptions, AskingForThePlatformBitmapLosesNoDepth) {
    *view.GetIEBitmap() = TIEBitmap(4, 4, ieRGB48);
    EXPECT_EQ(view.GetBitmap(), nullptr);
    EXPECT_EQ(view.GetIEBitmap()->GetPixelFormat(), ieRGB48);
}

TEST_F(ViewOptions, LayerPicturesFollowTheOptionsOfTheIOComponent) {
    const auto saved = [&](int format) {
        TMemoryStream stream;
        view.SaveLayersToStream(stream, format);
        return stream.Take();
    };
    view.GetIO().Params.JPEGQuality = 5;
    const std::size_t coarse = saved(kFormatJpeg).size();
    view.GetIO().Params.JPEGQuality = 100;
    EXPECT_GT(saved(kFormatJpeg).size(), 2 * coarse);

    view.GetIEBitmap()->SetPixelFormat(ie8g);
    const Bytes grey = saved(kFormatPng);
    for (const bool native : {false, true}) {
        view.GetIO().SetNativePixelFormat(native);
        TMemoryStream stream(grey);
        ASSERT_TRUE(view.LoadLayersFromStream(stream));
        EXPECT_EQ(view.GetIEBitmap()->GetPixelFormat() == ie24RGB, !native);
    }
}

TEST_F(ViewOptions, ExtremeLayersFromAFileAreShownAndPicked) {
    constexpr int kFar = 1 << 24;
    const std::function<void(TIELayer&)> damages[] = {
        [](TIELayer& layer) { layer.Width = layer.Height = kFar; },
        [](TIELayer& layer) { layer.PosX = -kFar / 2, layer.Width = kFar, layer.Cropped = true; },
        [](TIELayer& layer) { layer.PosX = kFar, layer.PosY = -kFar; },
        [](TIELayer& layer) { layer.Transparency = INT_MIN, layer.Operation = TIEBlendOperation(255); },
        [](TIELayer& layer) { layer.UseResampleFilter = true, layer.ResampleFilter = TResampleFilter(255); },
        [](TIELayer& layer) { layer.Magnify = true, layer.MagnifyRate = INFINITY; },
        [](TIELayer& layer) { layer.Magnify = true, layer.MagnifyRate = 1e9, layer.MagnifySource = {}; },
        [](TIELayer& layer) { layer.IsMask = true, layer.Width = kFar, layer.Height = 1; },
    };
    view.SetZoomFilter(rfLanczos3);
    view.SetMouseInteract({miMoveLayers, miResizeLayers});
    for (const auto& damage : damages) {
        Document document = ChartDocument({300, 200});
        damage(AddChartLayer(document, {100, 80, 40, 40}));
        TMemoryStream stream;
        SaveLayersToStream(document, stream, kRawLayerPictures);
        stream.SetPosition(0);
        ASSERT_TRUE(view.LoadLayersFromStream(stream));
        for (const double zoom : {30.0, 100.0, 3200.0}) {
            bool composed = false;
            view.OnDrawBackBuffer = [&] { composed = true; };
            view.SetZoom(zoom);
            EXPECT_TRUE(composed) << &damage - damages << " at " << zoom;
            EXPECT_GE(view.FindLayerAt(150, 100), 0);
        }
    }
    view.OnDrawBackBuffer = {};
}

}  // namespace
}  // namespace qm

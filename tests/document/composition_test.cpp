#include <gtest/gtest.h>

#include "document/painting/background.h"
#include "document/painting/compositor.h"
#include "platform/errors.h"
#include "support/layered_pictures.h"

namespace qm {
namespace {

TIEBitmap Flat(Document& document) {
    TIEBitmap flat;
    DrawLayersTo(document, flat);
    return flat;
}

TEST(Composition, AFlatPictureHoldsEveryUncroppedLayer) {
    Document document = ChartDocument({50, 40});
    AddChartLayer(document, {-10, 30, 20, 20});
    TIEBitmap flat = Flat(document);
    ASSERT_EQ(flat.GetSize(), QSize(60, 50));
    EXPECT_EQ(flat.GetPixelRGB(0, 0), ToRGB(clWhite));
    EXPECT_EQ(flat.GetPixelRGB(10, 0), ChartColor(0, 0, 0));
    EXPECT_EQ(flat.GetPixelRGB(19, 49), ChartColor(19, 19, 1));

    document.Layers[1].Cropped = true;
    flat = Flat(document);
    ASSERT_EQ(flat.GetSize(), QSize(50, 40));
    EXPECT_EQ(flat.GetPixelRGB(0, 30), ChartColor(10, 0, 1));
    EXPECT_EQ(flat.GetPixelRGB(9, 39), ChartColor(19, 9, 1));
    EXPECT_EQ(flat.GetPixelRGB(10, 39), ChartColor(10, 39, 0));

    document.Layers[1].Cropped = false;
    document.Layers[1].SetPos({1'000'000, 1'000'000});
    EXPECT_THROW(Flat(document), EOutOfMemory);
}

TEST(Composition, StretchesTurnsAndBlendsLayers) {
    Document document = ChartDocument({100, 100});
    AddChartLayer(document, {0, 0, 10, 10}).Width = 40;
    AddChartLayer(document, {50, 60, 20, 10}).SetRotation(180);
    AddChartLayer(document, {80, 0, 10, 10}).Operation = ieboAdd;
    AddChartLayer(document, {99, 99, 1, 1});
    const TIEBitmap flat = Flat(document);
    EXPECT_EQ(flat.GetPixelRGB(21, 3), ChartColor(5, 3, 1));
    EXPECT_EQ(flat.GetPixelRGB(60, 65).B, 2);
    EXPECT_GT(flat.GetPixelRGB(53, 65).R, 14);
    EXPECT_EQ(flat.GetPixelRGB(85, 5), ChartColor(90, 10, 3));
    EXPECT_EQ(flat.GetPixelRGB(99, 99).B, 0) << "a single pixel is not drawn";
}

TEST(Composition, ALensEnlargesWhatLiesUnderItsMiddle) {
    Document document = ChartDocument({200, 200});
    AddChartLayer(document, {75, 75, 10, 10});
    TIELayer& lens = AddChartLayer(document, {50, 50, 100, 100});
    lens.Magnify = true;
    EXPECT_EQ(Flat(document).GetPixelRGB(50, 53), ChartColor(0, 1, 1));
    EXPECT_EQ(Flat(document).GetPixelRGB(149, 149), ChartColor(124, 124, 0));

    lens.MagnifySource = LensSource::Canvas;
    EXPECT_EQ(Flat(document).GetPixelRGB(50, 50), ChartColor(75, 75, 0));
    lens.MagnifyShape = LensShape::Ellipse;
    EXPECT_EQ(Flat(document).GetPixelRGB(50, 50), ChartColor(50, 50, 0));
    EXPECT_EQ(Flat(document).GetPixelRGB(52, 100), ChartColor(76, 100, 0));
}

TEST(Composition, ShowsUnderEachClientPixelWhatThePointerWouldFindThere) {
    Document document = ChartDocument({200, 200});
    const TIELayer& layer = AddChartLayer(document, {41, 47, 31, 33});
    for (const double zoom : {110.0, 250.0, 333.0}) {
        Viewport viewport = Viewport::ActualSize({200, 200});
        viewport.SetClientSize({150, 150}, {150, 150});
        viewport.ZoomKeepingCenter(zoom, zoom);
        viewport.SetOrigin({53, 58});
        TIEBitmap screen(150, 150, ie24RGB);
        ComposeLayers(document, viewport, screen, {});
        for (int y = 0; y < 150; ++y) {
            for (int x = 0; x < 150; ++x) {
                const QPoint point = viewport.ScreenToBitmap({x, y});
                const bool covered = QRect(layer.GetPos(), layer.GetSize()).contains(point);
                const QPoint own = covered ? point - layer.GetPos() : point;
                ASSERT_EQ(screen.GetPixelRGB(x, y), ChartColor(own.x(), own.y(), covered))
                    << zoom << "% at " << x << ',' << y;
            }
        }
    }
}

TEST(Composition, PaintsTheBackgroundOnlyWhereItCanShow) {
    Document document = ChartDocument({20, 20});
    const auto paintsBackground = [&] {
        bool painted = false;
        CompositionOptions options;
        options.PaintBackground = [&] { painted = true; };
        TIEBitmap screen(20, 20, ie24RGB);
        ComposeLayers(document, Viewport::ActualSize({20, 20}), screen, options);
        return painted;
    };
    EXPECT_FALSE(paintsBackground());
    document.Layers.Canvas().PosX = 1;
    EXPECT_TRUE(paintsBackground());
    document.Layers.Canvas().PosX = 0;
    document.GetImage().SetAlphaPixel(0, 0, 0);
    EXPECT_TRUE(paintsBackground());
}

TEST(Background, EachStyleLeavesItsMark) {
    constexpr TRect kImage{20, 20, 120, 100};
    const std::tuple<TIEBackgroundStyle, QPoint, TColor> cases[] = {
        {iebsSolid, {0, 0}, clYellow},         {iebsChessboard, {15, 15}, clYellow},
        {iebsChessboard, {16, 0}, clBlue},     {iebsChessboard, {0, 16}, clBlue},
        {iebsDiagonals, {75, 75}, clBlue},     {iebsCropped, {18, 50}, clBtnShadow},
        {iebsCropShadow, {120, 50}, 0x003333}, {iebsCropShadow, {120, 22}, clYellow},
        {iebsPhotoLike, {0, 0}, 0xB0B0B0},     {iebsPhotoLike, {19, 50}, clBlack},
        {iebsPhotoLike, {36, 20}, clBlue},     {iebsSoftShadow, {140, 50}, clYellow},
    };
    const auto painted = [&](const BackgroundLook& look) {
        TBitmap bitmap(150, 150);
        IEDrawBackground(bitmap.GetCanvas(), look, clYellow, {0, 0, 150, 150}, kImage);
        return bitmap.GetImage().copy();
    };
    BackgroundLook look;
    for (const auto& [style, point, color] : cases) {
        look.Style = style;
        EXPECT_EQ(ToColor(painted(look).pixelColor(point)), ColorToRGB(color)) << int{style};
    }

    const QImage soft = painted(look);
    EXPECT_LT(soft.pixelColor(120, 60).red(), soft.pixelColor(124, 60).red());
    EXPECT_LT(soft.pixelColor(120, 60).red(), soft.pixelColor(19, 60).red());
    look.Style = iebsGradient;
    EXPECT_GT(painted(look).pixelColor(0, 0).red(), 250);
    EXPECT_GT(painted(look).pixelColor(0, 149).blue(), 250);

    look.WallPaper = QImage(10, 10, QImage::Format_RGB32);
    look.WallPaper.fill(Qt::red);
    EXPECT_NE(painted(look).pixelColor(140, 140), Qt::red);
    look.WallPaperStyle = iewoTile;
    EXPECT_EQ(painted(look).pixelColor(140, 140), Qt::red);
}

}  // namespace
}  // namespace qm

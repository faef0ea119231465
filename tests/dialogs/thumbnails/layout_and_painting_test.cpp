#include <QScrollBar>

#include "dialogs/thumbnails/thumbnail_fixture.h"

namespace qm {
namespace {

using ThumbnailLayout = ThumbnailTest;
using ThumbnailPainting = ThumbnailTest;

TEST_F(ThumbnailLayout, CellsLieInARowInAGridOrStacked) {
    AddPictures(5);
    Show({230, 400});
    EXPECT_EQ(view.LayoutImages().CellRect(4), TRect::Sized(420, 4, 100, 100));
    EXPECT_EQ(view.LayoutImages().ContentSize(), QSize(524, 108));
    EXPECT_EQ(view.ImageAtPos(2, 50), -1);
    EXPECT_EQ(view.ImageAtPos(108, 50), 1);
    EXPECT_EQ(view.IsImageVisible(2), CellVisibility::Partly);

    view.SetGridWidth(TLumivexMView::kAsManyAsFit);
    EXPECT_EQ(view.LayoutImages().ContentSize(), QSize(212, 316));
    EXPECT_EQ(view.ImageAtPos(10, 220), 4);
    EXPECT_EQ(view.ImageAtPos(220, 10), -1) << "beside the last column";

    view.SetDisplayMode(mdSingle);
    EXPECT_EQ(view.LayoutImages().CellRect(4), TRect::Sized(0, 0, 100, 100));
    EXPECT_EQ(view.ImageAtPos(200, 300), 0);
}

TEST_F(ThumbnailLayout, TheScrollBarMovesByCellsPagesAndItsThumb) {
    view.SetThumbWidth(245);
    AddPictures(4);
    Show({300, 200});
    QScrollBar& bar = *view.horizontalScrollBar();
    EXPECT_EQ(bar.pageStep(), 19680);
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());

    int changes = 0;
    view.OnViewChange = [&](int) { ++changes; };
    view.SetViewX(1);
    bar.triggerAction(QScrollBar::SliderSingleStepAdd);
    bar.triggerAction(QScrollBar::SliderPageStepAdd);
    EXPECT_EQ(view.GetViewX(), 1 + 249 + 300);
    EXPECT_EQ(bar.value(), 550 * 65536 / 999);
    EXPECT_EQ(changes, 2);

    view.HScrollBarParams.Tracking = false;
    bar.setSliderDown(true);
    bar.setSliderPosition(bar.maximum());
    EXPECT_EQ(view.GetViewX(), 550);
    bar.setSliderDown(false);
    EXPECT_EQ(view.GetViewX(), 700);
}

TEST_F(ThumbnailPainting, FitsAPictureIntoItsCellInEveryPixelFormat) {
    view.Style = iemsFlat;
    view.ThumbnailsBackground = clRed;
    view.SetBackground(clBlue);
    view.InsertImage(0);
    Show({120, 120});
    for (const TIEStoreType store : {ietNormal, ietThumb}) {
        for (int format = ie1g; format <= ie32RGB; ++format) {
            SCOPED_TRACE(format);
            TIEBitmap picture = Plain(clWhite, format % 2 ? QSize(400, 200) : QSize(50, 25));
            picture.SetPixelFormat(static_cast<TIEPixelFormat>(format));
            view.StoreType = store;
            view.SetIEBitmap(0, &picture);
            EXPECT_EQ(view.GetImageOriginalSize(0), picture.GetSize());
            for (const int y : {4 + 25, 4 + 74}) EXPECT_GT(ToRGB(Shown(103, y)).G, 240);
            for (const int y : {4 + 24, 4 + 75}) EXPECT_EQ(Shown(103, y), clRed);
        }
    }
    EXPECT_EQ(Shown(104, 50), clBlue);
}

TEST_F(ThumbnailPainting, BlendsOnlyWhenAlphaIsEnabledAlsoFromTheCache) {
    TIEBitmap invisible = Plain(clLime);
    invisible.GetAlphaChannel()->Fill(0);
    view.ThumbnailsBackground = clRed;
    AddPicture(invisible);
    Show({120, 120});
    for (const bool enabled : {true, false}) {
        view.EnableAlphaChannel = enabled;
        view.Update();
        for (int paint = 0; paint < 2; ++paint) EXPECT_EQ(Shown(50, 50), enabled ? clRed : clLime);
    }
}

TEST_F(ThumbnailPainting, DrawsTextStripsFramesAndTheSelection) {
    AddPicture(Plain(clLime));
    *view.GetImageText(0, iemtpInfo) = {.Caption = "i", .Background = clYellow};
    view.SetUpperGap(20);
    view.ThumbnailsBackground = clRed;
    view.ThumbnailsBorderWidth = 3;
    view.ThumbnailsBorderColor = clTeal;
    Show({120, 120});
    EXPECT_EQ(Shown(50, 1), clTeal);
    EXPECT_EQ(Shown(50, 4), clWhite) << "the cell's frame";
    EXPECT_EQ(Shown(50, 23), clRed);
    EXPECT_EQ(Shown(50, 24), clGray) << "the picture's frame";
    EXPECT_EQ(Shown(50, 25), clLime);
    EXPECT_EQ(Shown(20, 100), clYellow);

    view.SelectionWidth = 1;
    view.SetSelectedImage(0);
    EXPECT_EQ(Shown(50, 4), view.SelectionColor);
    view.SelectionStyle = iessACD;
    EXPECT_EQ(Shown(50, 23), ColorToRGB(clHighlight));
    EXPECT_EQ(Shown(20, 100), ColorToRGB(clHighlight));
}

// The info strip keeps a pixel free on either side, so a text one pixel narrower than its cell starts where one two
// pixels narrower does.
TEST_F(ThumbnailPainting, CentresTheInfoTextBetweenTheStripsSpareColumns) {
    view.Style = iemsFlat;
    view.SetBackground(clYellow);
    view.ThumbnailsBackground = clYellow;
    AddPicture(Plain(clYellow, {8, 8}));
    *view.GetImageText(0, iemtpInfo) = {.Caption = "WWW", .Background = clYellow};
    TBitmap surface(1, 1);
    TCanvas& canvas = surface.GetCanvas();
    canvas.Font = view.GetImageText(0, iemtpInfo)->Font;
    const QSize text = canvas.TextExtent("WWW");
    Show({200, 200});
    std::vector<int> firstInk;
    for (const int spare : {1, 2}) {
        view.SetThumbWidth(text.width() + spare);
        const TRect cell = view.LayoutImages().CellRect(0);
        const QImage shown = view.viewport()->grab().toImage();
        int first = cell.Right;
        for (int y = cell.Bottom - text.height() - 1; y < cell.Bottom; ++y) {
            for (int x = cell.Left; x < first; ++x) {
                if (ToColor(shown.pixelColor(x, y)) != clYellow) first = x;
            }
        }
        firstInk.push_back(first - cell.Left);
    }
    EXPECT_LT(firstInk[0], text.width());
    EXPECT_EQ(firstInk[0], firstInk[1]);
}

TEST_F(ThumbnailPainting, CutsNoMoreOfACaptionThanItMust) {
    TBitmap surface(1, 1);
    const TCanvas& canvas = surface.GetCanvas();
    EXPECT_EQ(FitCaption(canvas, {.Caption = "holiday picture"}, canvas.TextWidth("...picture")), "...picture");
    EXPECT_EQ(FitCaption(canvas, {.Caption = "holiday picture", .TruncSide = iemtsRight}, canvas.TextWidth("holid...")),
              "holid...");
    EXPECT_EQ(FitCaption(canvas, {.Caption = "holiday"}, 1), "...");
}

}  // namespace
}  // namespace qm

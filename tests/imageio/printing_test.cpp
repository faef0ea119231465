#include <gmock/gmock.h>

#include <QTemporaryFile>

#include "imagecore/library/debug_log.h"
#include "imageio/lumivex_io.h"
#include "platform/graphics/canvas.h"
#include "platform/scoped.h"

namespace qm {
namespace {

using enum PagePlace;
using enum TIEPrintSizeMode;

QImage Sheet(QSize pixels, int dpi) {
    QImage sheet(pixels, QImage::Format_RGB32);
    sheet.setDotsPerMeterX(qRound(dpi / 0.0254));
    sheet.setDotsPerMeterY(qRound(dpi / 0.0254));
    sheet.fill(Qt::white);
    return sheet;
}

TIEBitmap GrayPicture(int width, int height) {
    TIEBitmap picture(width, height, ie24RGB);
    for (int y = 0; y < height; ++y) std::fill_n(picture.GetScanLine(y), width * 3, 64);
    return picture;
}

QRect InkedArea(const QImage& sheet) {
    QRect area;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            if (sheet.pixelColor(x, y) != Qt::white) area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

TEST(PageLayout, PlacesAPictureOnLetterPaper) {
    const struct {
        PageLayout Layout;
        int PictureDpi;
        QRectF Expected;
    } cases[] = {
        {{}, 300, {1, 3.875, 6.5, 3.25}},
        {{.VerticalPlace = Start, .HorizontalPlace = End, .SizeMode = Normal}, 250, {3.5, 1, 4, 2}},
        {{.VerticalPlace = End, .HorizontalPlace = Start, .SizeMode = Normal}, 1, {1, 9.5, 1, 0.5}},
        {{.Margins = {0.5, 1, 2, 3}, .SizeMode = StretchToPage}, 300, {0.5, 1, 6, 7}},
        {{.SizeMode = SpecifiedSize, .SpecifiedSize = {10, 1}}, 300, {-0.75, 5, 10, 1}},
        {{.VerticalPlace = PagePlace{3}, .HorizontalPlace = PagePlace{3}}, 300, {0, 0, 6.5, 3.25}},
    };
    const PrintPage page{{1000, 1000}, {8.5, 11}};
    for (const auto& [layout, dpi, expected] : cases) {
        EXPECT_TRUE(PlacePicture({1000, 500}, {dpi, dpi}, page, layout) == expected) << expected.x();
    }
    EXPECT_TRUE(PlacePicture({1000, 500}, {}, page, {.Margins = {5, 1, 5, 1}}).isEmpty());
}

TEST(Printing, TakesThePageFromTheCanvasAndCorrectsGamma) {
    for (const int pictureWidth : {13, 1300}) {
        TIEBitmap picture = GrayPicture(pictureWidth, pictureWidth / 13 * 4);
        QImage sheet = Sheet({272, 352}, 32);
        TCanvas canvas(sheet);
        TLumivexIO(picture).PrintImage(&canvas, {.VerticalPlace = End, .GammaValue = 2});
        EXPECT_EQ(InkedArea(sheet), QRect(32, 256, 208, 64));
        EXPECT_EQ(sheet.pixelColor(100, 280).red(), 128);
    }
}

TEST(Printing, FiltersOnlyWhatItReduces) {
    TIEBitmap picture = GrayPicture(100, 100);
    TLumivexIO io(picture);
    QImage sheet = Sheet({200, 200}, 100);
    TCanvas canvas(sheet);
    const auto filters = [&](QSizeF size) {
        QTemporaryFile log;
        log.open();
        const ScopedValue logging(IEDebugLogFileName, log.fileName());
        io.PrintImagePosEx(canvas, {100, 100}, {QPointF(), size}, 1);
        return log.readAll().contains("with subsampling filter");
    };
    EXPECT_TRUE(filters({0.5, 1}));
    EXPECT_FALSE(filters({1, 1}));
    EXPECT_FALSE(filters({0.5, 1e12}));
    io.PrintResampleFilter = rfNone;
    EXPECT_FALSE(filters({0.5, 1}));
}

TEST(Printing, ThePreviewHasThePageAndItsMarginsEvenWithoutAPicture) {
    TLumivexIO io;
    io.AttachBitmap(nullptr);
    const QImage printer = Sheet({510, 660}, 60);
    TBitmap preview;
    io.DrawPrintPreview(preview, {305, 1000}, &printer, {});
    EXPECT_EQ(preview.GetSize(), QSize(300, 388));
    EXPECT_EQ(InkedArea(preview.GetImage()), QRect(35, 35, 230, 318));

    io.DrawPrintPreview(preview, {0, 0}, &printer, {.Margins = {1e30, -1e30, 0, 0}});
    EXPECT_EQ(preview.GetSize(), QSize(1, 1));
}

}  // namespace
}  // namespace qm

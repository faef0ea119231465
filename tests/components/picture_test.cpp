#include <gmock/gmock.h>

#include <QTemporaryDir>

#include "components/picture/picture_label.h"
#include "components/picture/png_bitmap.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

using testing::ElementsAre;

TDIB32 RowOf(const std::vector<QRgb>& pixels) {
    TDIB32 image;
    image.SetSize(pixels.size(), 1);
    std::ranges::copy(pixels, image.Row(0).begin());
    return image;
}

std::vector<QRgb> Stretched(const std::vector<QRgb>& pixels, int width, DibDrawMode mode, QRgb background = 0) {
    const TDIB32 source = RowOf(pixels);
    TDIB32 target = RowOf(std::vector<QRgb>(width, background));
    source.StretchTo(target, target.GetBounds(), mode, source.GetBounds());
    return {target.Row(0).begin(), target.Row(0).end()};
}

TEST(Dib32, StretchesAndBlends) {
    EXPECT_THAT(Stretched({0, 0xFFFFFFFF}, 4, {.Bilinear = true}), ElementsAre(0, 0x40404040, 0xBFBFBFBF, 0xFFFFFFFF));
    EXPECT_THAT(Stretched({1, 2}, 4, {}), ElementsAre(1, 1, 2, 2));
    EXPECT_THAT(Stretched({0x00, 0xFF00001E, 0x5A}, 2, {}), ElementsAre(0x5500000A, 0x55000046));
    EXPECT_THAT(Stretched(std::vector<QRgb>(1000, 0xFF102030), 1, {}), ElementsAre(0xFF102030));
    EXPECT_THAT(Stretched({0x00FFFFFF, 0x80FF0000, 0xFF00FF00}, 3, {.Blend = true}, 0xFF0000FF),
                ElementsAre(0xFF0000FF, 0x0080007F, 0xFF00FF00));
}

TEST(Dib32, ResizingKeepsTheCornerOnRequest) {
    TDIB32 image = RowOf({1, 2, 3});
    image.SetSize(2, 2, true);
    EXPECT_THAT(image.Row(0), ElementsAre(1, 2));
    EXPECT_THAT(image.Row(1), ElementsAre(0, 0));
    EXPECT_THROW(image.StretchTo(image, {}, {}, {}), EDIB32Error);
    image.SetSize(-5, 10);
    EXPECT_EQ(image.GetHeight(), 10);
    EXPECT_TRUE(image.IsEmpty());
}

TEST(PngBitmap, BlendsOntoTheVisiblePartOfACanvas) {
    for (const int side : {10, 100}) {
        QImage halfRed(5, 5, QImage::Format_ARGB32);
        halfRed.fill(0x80FF0000);
        TPNGBitmap picture;
        picture.Assign(halfRed);
        TBitmap target(side, side);
        TCanvas& canvas = target.GetCanvas();
        canvas.Brush.Color = clBlue;
        canvas.FillRect({0, 0, side, side});
        canvas.Clip = QRegion(0, 0, side - 1, side);
        picture.Draw(canvas, {-3, 1, 2 * side, 2 * side});
        EXPECT_EQ(canvas.GetPixel(0, 0), clBlue);
        EXPECT_EQ(canvas.GetPixel(0, 1), MakeColor(128, 0, 127));
        EXPECT_EQ(canvas.GetPixel(side - 2, side - 1), MakeColor(128, 0, 127));
        EXPECT_EQ(canvas.GetPixel(side - 1, side - 1), clBlue);
    }
}

TEST(PngBitmap, ABitmapWithoutAlphaComesOutOpaque) {
    TPNGBitmap picture;
    picture.Assign(TBitmap(2, 2, pf32bit));
    EXPECT_EQ(picture.GetImage().pixel(1, 1), 0xFF000000);
}

TEST(PngBitmap, LoadsAStoredPictureAndSurvivesABrokenOne) {
    TPNGBitmap picture;
    TMemoryStream stored;
    stored.WriteBuffer(AsBytes("\x0ATPNGBitmap"));
    picture.SaveToStream(stored);
    EXPECT_EQ(stored.GetSize(), 11);
    picture.SetWidth(3);
    EXPECT_THROW(picture.SaveToStream(stored), EStreamError);
    picture.SetHeight(2);
    picture.SaveToStream(stored);

    TPNGBitmap loaded;
    stored.SetPosition(0);
    loaded.LoadStoredPicture(stored);
    EXPECT_EQ(stored.GetPosition(), stored.GetSize());
    stored.SetSize(stored.GetSize() - 1);
    stored.SetPosition(0);
    EXPECT_THROW(loaded.LoadStoredPicture(stored), EReadError);
    EXPECT_EQ(loaded.GetImage(), picture.GetImage());
}

// Of 100 over black at alpha 200, the picture's own rule keeps (201 x 100 + 127) / 256 = 79 where a painter's
// premultiplied blending gives 78.
TEST(PictureLabel, BlendsByThePicturesOwnRuleOverItsParentsBackground) {
    QTemporaryDir folder;
    QImage translucent(3, 2, QImage::Format_ARGB32);
    translucent.fill(qRgba(100, 50, 20, 200));
    ASSERT_TRUE(translucent.save(folder.filePath("translucent.png")));

    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette black = parent.palette();
    black.setColor(QPalette::Window, Qt::black);
    parent.setPalette(black);
    auto* label = new PictureLabel(folder.filePath("translucent.png"), &parent);
    EXPECT_EQ(label->size(), QSize(3, 2));
    const QImage shown = label->grab().toImage();
    EXPECT_EQ(shown.pixel(2, 1), qRgb(79, 39, 16));
}

}  // namespace
}  // namespace qm

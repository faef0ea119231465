#include "imagecore/canvas/antialiased_canvas.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "imagecore/canvas/frames.h"
#include "imagecore/canvas/textures.h"
#include "imagecore/library/settings.h"
#include "platform/scoped.h"

namespace qm {
namespace {

// A white sheet, with a black pen and no brush.
class AntialiasedCanvas : public testing::Test {
protected:
    AntialiasedCanvas() {
        Erase();
        plain.Brush.Style = bsClear;
    }

    void Erase() {
        plain.Paint([](QPainter& painter) { painter.fillRect(painter.window(), Qt::white); });
    }

    int Level(int x, int y) const { return ToRGB(plain.GetPixel(x, y)).G; }

    // "#" is black, "." white and "+" anything between.
    std::string Row(int y, int width) const {
        std::string row;
        for (int x = 0; x < width; ++x) row += Level(x, y) == 0 ? '#' : Level(x, y) == 255 ? '.' : '+';
        return row;
    }

    QRect Inked() const {
        QRect bounds;
        for (int y = 0; y < sheet.GetHeight(); ++y) {
            for (int x = 0; x < sheet.GetWidth(); ++x) {
                if (Level(x, y) < 250) bounds |= QRect(x, y, 1, 1);
            }
        }
        return bounds;
    }

    std::set<int> Levels() const {
        std::set<int> levels;
        for (int y = 0; y < sheet.GetHeight(); ++y) {
            for (int x = 0; x < sheet.GetWidth(); ++x) levels.insert(Level(x, y));
        }
        return levels;
    }

    TBitmap sheet{100, 60};
    TCanvas& plain = sheet.GetCanvas();
};

TEST_F(AntialiasedCanvas, AThinHorizontalLineCoversExactlyOneRow) {
    TIECanvas canvas(plain);
    canvas.MoveTo(2, 5);
    canvas.LineTo(9, 5);
    EXPECT_EQ(Inked(), QRect(2, 5, 8, 1));
    EXPECT_EQ(Row(5, 12), "..+######+..");
}

TEST_F(AntialiasedCanvas, DashesAreSharp) {
    TIECanvas canvas(plain);
    canvas.Pen.SetStyle(psDot);
    canvas.DrawLine(0, 1, 40, 1);
    canvas.Pen.SetStyle(psDashDot);
    canvas.DrawLine(0, 3, 40, 3);
    EXPECT_EQ(Row(1, 13), "+.#.#.#.#.#.#");
    EXPECT_EQ(Row(3, 13), "+##.#.###.#.#");
}

TEST_F(AntialiasedCanvas, SmoothingFollowsTheSwitches) {
    const auto isSmooth = [&](bool antialias, bool useGdiplus) {
        Erase();
        TIECanvas(plain, antialias, useGdiplus).DrawLine(0, 0, 50, 17);
        return Levels().size() > 2;
    };
    EXPECT_TRUE(isSmooth(true, true));
    EXPECT_FALSE(isSmooth(false, true));
    EXPECT_FALSE(isSmooth(true, false));
    const ScopedValue forbidden(IEGdiplusAllowed, false);
    EXPECT_FALSE(isSmooth(true, true));
}

TEST_F(AntialiasedCanvas, OutlinesRunThroughTheOutermostPixels) {
    for (const bool antialias : {true, false}) {
        TIECanvas canvas(plain, antialias);
        Erase();
        canvas.Rectangle(20, 20, 10, 10);
        EXPECT_EQ(Inked(), QRect(10, 10, 10, 10));
        EXPECT_EQ(Row(15, 21), "..........#........#.");
        Erase();
        canvas.Ellipse(10, 10, 40, 30);
        EXPECT_EQ(Inked(), QRect(10, 10, 30, 20));
        Erase();
        canvas.Pen.SetWidth(3);
        canvas.Rectangle(10, 10, 20, 20);
        EXPECT_EQ(Row(15, 22), ".........###......###.");
        canvas.Pen.SetWidth(1);
    }
}

TEST_F(AntialiasedCanvas, APenComesBackFromBeingClear) {
    TIECanvas canvas(plain);
    canvas.Pen.SetStyle(psClear);
    canvas.Rectangle(10, 10, 20, 20);
    EXPECT_TRUE(Inked().isEmpty());
    canvas.Pen.SetStyle(psSolid);
    canvas.Pen.SetWidth(2.5);
    canvas.Pen.SetTransparency(128);
    canvas.DrawLine(0, 10, 50, 10);
    EXPECT_NEAR(Level(20, 10), 127, 1);
    EXPECT_NEAR(Level(20, 11), 255 - 128 * 3 / 4, 2);
    EXPECT_EQ(plain.Pen.Width, 2);
}

TEST_F(AntialiasedCanvas, APolygonsFillCoversTheInnerHalfOfItsOutline) {
    TIECanvas canvas(plain);
    canvas.Pen.SetWidth(5);
    canvas.Brush.SetStyle(bsSolid);
    canvas.Polygon(std::array{QPoint(5, 5), QPoint(15, 5), QPoint(15, 25), QPoint(5, 25)});
    EXPECT_EQ(Row(15, 19), "...##+.........+##.");
}

TEST_F(AntialiasedCanvas, AHatchHasItsOwnGround) {
    TIECanvas canvas(plain, false);
    canvas.Brush.SetColor(clBlack);
    canvas.Brush.SetStyle(bsHorizontal);
    canvas.FillRect({0, 0, 101, 61});
    EXPECT_EQ(Levels(), (std::set{0, 255}));
    canvas.Brush.BackColor = clGray;
    canvas.Brush.BackTransparency = 255;
    canvas.FillRect({0, 0, 101, 61});
    EXPECT_EQ(Levels(), (std::set{0, 128}));
}

TEST_F(AntialiasedCanvas, AFlatRoundRectHasNoSpur) {
    TIECanvas(plain).RoundRect({10, 10, 90, 40}, {500, 500});
    EXPECT_EQ(Inked(), QRect(10, 10, 81, 31));
    EXPECT_EQ(Level(10, 14), 255);
}

TEST_F(AntialiasedCanvas, AnArcRunsCounterClockwiseBetweenItsRays) {
    TIECanvas(plain).Arc({10, 10, 90, 50}, {99, 30}, {70, 10});
    const QRect inked = Inked();
    EXPECT_NEAR(inked.left(), 68, 1);
    EXPECT_NEAR(inked.top(), 12, 1);
    EXPECT_NEAR(inked.right(), 91, 1);
    EXPECT_NEAR(inked.bottom(), 30, 1);
}

TEST_F(AntialiasedCanvas, ClippedTextStaysInsideItsRectangle) {
    TIECanvas canvas(plain);
    canvas.GetFont().Height = -40;
    canvas.GetFont().Color = clBlack;
    canvas.TextOutClipped({10, 15, 30, 25}, 0, 0, "MMM");
    EXPECT_TRUE(QRect(10, 15, 20, 10).contains(Inked()));
    EXPECT_FALSE(plain.Clip);
}

TEST_F(AntialiasedCanvas, DimmingIsEvenAndSparesTheMiddle) {
    IEDimOutsideRect(plain, {0, 0, 100, 60}, {4, 10, 12, 20});
    EXPECT_EQ(Levels(), (std::set{105, 255}));
    EXPECT_EQ(Row(15, 14), "+++++.......++");
    EXPECT_EQ(plain.Brush.Style, bsClear);
}

TEST_F(AntialiasedCanvas, AFrameHasTwoColours) {
    IEDraw3DFrame(plain, {1, 1, 5, 4}, clBlack, clGray);
    EXPECT_EQ(Row(1, 7), ".####..");
    EXPECT_EQ(Row(2, 7), ".#...+.");
    EXPECT_EQ(Row(4, 7), ".+++++.");
}

TEST_F(AntialiasedCanvas, DialogTextures) {
    IEMakeStripedTexture(sheet, 3, 5);
    EXPECT_EQ((std::array{Level(2, 0), Level(2, 1), Level(2, 2), Level(2, 3), Level(2, 4)}),
              (std::array{240, 251, 255, 251, 240}));
    IEMakeNoiseTexture(sheet, 300, 20);
    EXPECT_EQ(Level(0, 0), 160);
    EXPECT_GE(Level(150, 19), 208);
    EXPECT_LE(*Levels().rbegin(), 218);
}

}  // namespace
}  // namespace qm

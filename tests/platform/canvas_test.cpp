#include "platform/graphics/canvas.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <QPainter>
#include <QPainterPath>
#include <climits>
#include <functional>

#include "platform/errors.h"

namespace qm {
namespace {

// The rows, each ending in "|": "#" black, "." white, "o" any other colour.
std::string Sketch(TBitmap& bitmap) {
    std::string sketch;
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        for (int x = 0; x < bitmap.GetWidth(); ++x) {
            const TColor color = bitmap.GetCanvas().GetPixel(x, y);
            sketch += color == clBlack ? '#' : color == clWhite ? '.' : 'o';
        }
        sketch += '|';
    }
    return sketch;
}

TBitmap White(int width, int height, TPixelFormat format = pf24bit) {
    TBitmap bitmap(0, 0, format);
    bitmap.SetSize(width, height);
    return bitmap;
}

TEST(Canvas, LeavesOutFarEdgesAndLastPixelsInEveryFormat) {
    for (const TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        TBitmap bitmap = White(7, 5, format);
        TCanvas& canvas = bitmap.GetCanvas();
        canvas.Rectangle({1, 1, 5, 4});
        canvas.MoveTo(6, 4);
        canvas.LineTo(6, 1);
        EXPECT_EQ(Sketch(bitmap), ".......|.####..|.#..#.#|.####.#|......#|") << int{format};
    }
}

TEST(Canvas, FillsInsideThePenAndCentresAWideOne) {
    TBitmap bitmap = White(7, 7);
    TCanvas& canvas = bitmap.GetCanvas();
    canvas.Brush.Color = clRed;
    canvas.Pen.Style = psClear;
    canvas.Rectangle({1, 0, 5, 3});
    canvas.Pen = {.Width = 3};
    canvas.MoveTo(-5, 4);
    canvas.LineTo(20, 4);
    EXPECT_EQ(Sketch(bitmap), ".ooo...|.ooo...|.......|#######|#######|#######|.......|");
}

TEST(Canvas, InvertsEachPixelOfAnOutlineOnce) {
    TBitmap bitmap = White(4, 3);
    TCanvas& canvas = bitmap.GetCanvas();
    canvas.Pen.Mode = pmNot;
    canvas.Brush.Style = bsClear;
    canvas.Rectangle({0, 0, 4, 3});
    EXPECT_EQ(Sketch(bitmap), "####|#..#|####|");
    canvas.Rectangle({0, 0, 4, 3});
    EXPECT_EQ(Sketch(bitmap), "....|....|....|");
}

TEST(Canvas, DashesAndClipsEndlessLines) {
    TBitmap bitmap = White(10, 2);
    TCanvas& canvas = bitmap.GetCanvas();
    canvas.MoveTo(INT_MIN, 0);
    canvas.LineTo(INT_MAX, 0);
    canvas.Pen.Style = psDot;
    canvas.Clip = QRegion(1, 0, 7, 2);
    canvas.MoveTo(0, 1);
    canvas.LineTo(10, 1);
    EXPECT_EQ(Sketch(bitmap), "##########|.##...##..|");
}

TEST(Canvas, ArcsRunCounterClockwise) {
    TBitmap bitmap = White(41, 41);
    TCanvas& canvas = bitmap.GetCanvas();
    canvas.Brush.Color = clRed;
    canvas.Pie({0, 0, 41, 41}, {40, 20}, {20, 0});
    EXPECT_EQ(canvas.GetPixel(28, 12), clRed);
    EXPECT_EQ(canvas.GetPixel(12, 28), clWhite);
}

TEST(Canvas, CopiesOverItselfStretchesAndMirrors) {
    TBitmap bitmap = White(6, 3);
    TCanvas& canvas = bitmap.GetCanvas();
    canvas.SetPixel(0, 0, clBlack);
    canvas.SetPixel(1, 0, clRed);
    canvas.CopyRect({0, 1, 6, 2}, canvas, {0, 0, 3, 1});
    canvas.CopyRect({6, 2, 0, 3}, canvas, {0, 0, 6, 1});
    canvas.CopyRect({1, 0, 6, 1}, canvas, {0, 0, 5, 1});
    EXPECT_EQ(Sketch(bitmap), "##o...|##oo..|....o#|");
}

// Letters filled as outlines are kept by font and text; a font that lays out or sizes its letters otherwise must not
// be given the outline of another drawn before it.
TEST(Canvas, FillsTheOutlineOfEachFontItsOwn) {
    struct Row {
        const char* Name;
        std::function<void(QFont&)> Change;
        int DotsPerMeter = 3780;  // 96 dpi
    };
    const Row rows[] = {
        {"kerning off", [](QFont& font) { font.setKerning(false); }},
        {"overline", [](QFont& font) { font.setOverline(true); }},
        {"full hinting", [](QFont& font) { font.setHintingPreference(QFont::PreferFullHinting); }},
        {"a picture of 300 dpi", [](QFont&) {}, 11811},
    };
    const QString text = "AVATAR WAVE To";
    const auto draw = [&](const QFont& font, int dotsPerMeter, bool fresh) {
        QImage image(240, 60, QImage::Format_ARGB32);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        if (!fresh) {
            DrawTextLine(painter, QPointF(4, 40), text, true);
        } else {
            QPainterPath outline;
            outline.setFillRule(Qt::WindingFill);
            outline.addText(QPointF(4, 40), painter.font(), text);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(outline, Qt::black);
        }
        return image;
    };
    for (const Row& row : rows) {
        QFont font("DejaVu Sans");
        font.setPointSize(10);
        const QImage plain = draw(font, 3780, false);  // keeps the outline of the plain font
        row.Change(font);
        EXPECT_FALSE(draw(font, row.DotsPerMeter, true) == plain) << row.Name << " looks like the plain font";
        EXPECT_TRUE(draw(font, row.DotsPerMeter, false) == draw(font, row.DotsPerMeter, true)) << row.Name;
    }
}

// Each change to a long line of text is a new outline to keep, and one of ten thousand letters takes megabytes.
TEST(Canvas, KeepsOutlinesOfLongTextInBoundedMemory) {
    QImage image(200, 40, QImage::Format_ARGB32);
    QPainter painter(&image);
    QFont font("DejaVu Sans");
    font.setPixelSize(20);
    painter.setFont(font);
    const QString line = QString("The quick brown fox jumps. ").repeated(400);
    DrawTextLine(painter, QPointF(0, 30), line, true);
    const auto inUse = [] {
        const auto heap = mallinfo2();
        return heap.uordblks + heap.hblkhd;
    };
    const std::size_t before = inUse();
    for (int typed = 0; typed < 40; ++typed) DrawTextLine(painter, QPointF(0, 30), line + QString::number(typed), true);
    EXPECT_LT(inUse(), before + (150u << 20));
}

// An editor measures its line anew for each key; a line of fifty thousand letters takes a hundred kilobytes.
TEST(Canvas, KeepsMeasuresOfLongTextInBoundedMemory) {
    TBitmap bitmap = White(10, 10);
    TCanvas canvas(bitmap);
    const QString line = QString("The quick brown fox jumps. ").repeated(2000);
    canvas.TextExtent(line);
    const auto inUse = [] {
        const auto heap = mallinfo2();
        return heap.uordblks + heap.hblkhd;
    };
    const std::size_t before = inUse();
    for (int typed = 0; typed < 400; ++typed) canvas.TextExtent(line + QString::number(typed));
    EXPECT_LT(inUse(), before + (16u << 20));
}

// Outlines are shaded otherwise than the letters Qt draws, but cover the same places, tabs stopping every 80 pixels,
// and letters that no font holds as boxes in Qt's order of the line's directions.
TEST(Canvas, FillsOutlinesOfTextWhereQtDrawsItsLetters) {
    // Of each column, whether it holds ink.
    const auto ink = [](const QImage& image) {
        std::vector<bool> columns(static_cast<std::size_t>(image.width()));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) columns[static_cast<std::size_t>(x)] = true;
            }
        }
        return columns;
    };
    // The columns of one that lie farther than a pixel from any of the other's.
    const auto apart = [](const std::vector<bool>& one, const std::vector<bool>& other) {
        int count = 0;
        for (std::size_t x = 0; x < one.size(); ++x) {
            const bool near = other[x] || (x > 0 && other[x - 1]) || (x + 1 < other.size() && other[x + 1]);
            count += one[x] && !near;
        }
        return count;
    };
    const auto draw = [](QStringView text, bool asOutlines) {
        QImage image(400, 50, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font("DejaVu Sans");
        font.setPixelSize(18);
        painter.setFont(font);
        painter.setPen(Qt::black);
        DrawTextLine(painter, QPointF(10, 35), text.toString(), asOutlines);
        return image;
    };
    for (const QStringView text : std::initializer_list<QStringView>{
             u"a\tb\tc", u"aaaaaaaaaaaaaaa\tb", u"\tlead", u"\u05e9\u05dc\u05d5\u05dd abc", u"\u4e2d\u6587 x\u0301",
             u"\u05e9\u05dc\u05d5\u05dd \u0928\u092e\u0938 abc",
             u"\u0645\u0631\u062d\u0628\u0627 \u0928\u092e \u0645\u0631\u062d"}) {
        const std::vector<bool> drawn = ink(draw(text, false));
        const std::vector<bool> filled = ink(draw(text, true));
        EXPECT_EQ(apart(drawn, filled), 0) << text.toString().toStdString();
        EXPECT_EQ(apart(filled, drawn), 0) << text.toString().toStdString();
    }
}

TEST(PlatformBitmap, KeepsItsRowsWhileAViewOfThemIsHeld) {
    TBitmap bitmap = White(2, 1);
    const QImage view = bitmap.GetImage();
    bitmap.GetCanvas().SetPixel(1, 0, MakeColor(1, 2, 3));
    EXPECT_EQ(view.pixel(1, 0), qRgb(1, 2, 3));
    EXPECT_EQ(bitmap.GetScanLine(0)[3], 3);
}

TEST(PlatformBitmap, KeepsThePictureWhenResizedOrConverted) {
    TBitmap bitmap(3, 1, pf1bit);
    bitmap.SetSize(5, 2);
    for (const TPixelFormat format : {pf4bit, pf8bit, pf24bit, pf32bit, pf1bit}) {
        bitmap.SetPixelFormat(format);
        EXPECT_EQ(Sketch(bitmap), "###..|.....|") << int{format};
    }
    EXPECT_THROW(bitmap.SetSize(INT_MAX, INT_MAX), EOutOfMemory);
    EXPECT_EQ(bitmap.GetWidth(), 5);
}

TEST(PlatformBitmap, IgnoresTheFourthByteWhenDrawn) {
    const TBitmap black(2, 1, pf32bit);
    for (const TPixelFormat format : {pf1bit, pf24bit, pf32bit}) {
        TBitmap bitmap = White(5, 1, format);
        bitmap.GetCanvas().StretchDraw({1, 0, 5, 1}, black);
        EXPECT_EQ(Sketch(bitmap), ".####|") << int{format};
    }
}

}  // namespace
}  // namespace qm

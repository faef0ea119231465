#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <set>

#include "document/objects/painting/object_frame.h"
#include "document/objects/painting/object_layer.h"
#include "document/viewport/viewport.h"
#include "imagecore/library/settings.h"
#include "platform/scoped.h"
#include "support/sample_objects.h"

namespace qm {
namespace {

class ObjectPainting : public testing::Test {
protected:
    TBitmap Blank() const { return PlainPicture(700, 450, ground).GetTBitmap(); }

    void Draw() {
        TBitmap bitmap = Blank();
        layer.DrawObjectsToBitmap(objects, iehAll, bitmap, options);
        image = bitmap.GetImage().copy();
    }

    TColor At(int x, int y) const { return ToColor(image.pixelColor(x, y)); }
    int Gray(int x, int y) const { return qGray(image.pixel(x, y)); }

    // The bounds of what differs from the ground inside `area`.
    QRect Ink(const QRect& area = {0, 0, 700, 450}) const {
        QRect ink;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (At(x, y) != ground) ink |= QRect(x, y, 1, 1);
            }
        }
        return ink;
    }

    ObjectStore objects;
    ObjectLayer layer;
    ObjectPaintOptions options;
    TColor ground = clWhite;
    QImage image;
};

TEST_F(ObjectPainting, ArrowheadsPointOutOfTheLineOrIntoIt) {
    auto& line = AddObject(objects, iokLine, {20, 50, 120, 50});
    line.BrushStyle = bsSolid;
    line.BrushColor = clRed;
    line.BeginShape = iesInArrow;
    line.EndShape = iesOutArrow;
    Draw();
    EXPECT_EQ(line.DrawnRect, (TRect{20, 45, 120, 55}));
    EXPECT_EQ(At(22, 53), clRed);
    EXPECT_EQ(At(38, 53), clWhite);
    EXPECT_EQ(At(102, 53), clRed);
    EXPECT_EQ(At(118, 53), clWhite);
}

TEST_F(ObjectPainting, AShadowDoesNotChangeHowTransparentAnObjectIs) {
    auto& box = AddObject(objects, iokBox, {50, 50, 150, 150});
    box.BrushStyle = bsSolid;
    box.BrushColor = clRed;
    box.PenColor = clBlue;
    box.Transparency = 128;
    box.SoftShadow = {.Enabled = true, .Radius = 1, .OffsetX = 120, .OffsetY = 0};
    Draw();
    const QColor inside = image.pixelColor(100, 100);
    EXPECT_NEAR(inside.red(), 255, 2);
    EXPECT_NEAR(inside.green(), 127, 2);
    EXPECT_NEAR(inside.blue(), 127, 2);
    EXPECT_NEAR(Gray(220, 100), 127, 2);
    EXPECT_EQ(box.BrushColor, clRed);

    options.Dragging = true;
    Draw();
    EXPECT_EQ(At(220, 100), clWhite);
}

TEST_F(ObjectPainting, AHighlighterKeepsWhatIsDarkerUnderIt) {
    ground = MakeColor(0x3C, 0xF0, 0xFF);
    auto& marker = AddObject(objects, iokBox, {-10, 10, 30, 20});
    marker.BoxHighlight = true;
    marker.BrushColor = clYellow;
    marker.PenWidth = 9;
    Draw();
    EXPECT_EQ(At(0, 10), MakeColor(0x3C, 0xF0, 0));
    EXPECT_EQ(Ink(), QRect(0, 10, 31, 11));
    EXPECT_EQ(marker.PenWidth, 1);
}

TEST_F(ObjectPainting, PicturesAreStretchedInsideTheirBorderAndKeepTheirHoles) {
    const TIEBitmap picture = PictureWithHole();
    auto& object = AddObject(objects, iokBitmap, {10, 10, 109, 59});
    object.BitmapBorder = true;
    object.PenWidth = 3;
    objects.AssignObjBitmap(0, &picture);
    for (const bool shadow : {false, true}) {
        object.SoftShadow = {.Enabled = shadow, .Radius = 1};
        Draw();
        EXPECT_EQ(At(12, 30), clBlack);
        EXPECT_LT(image.pixelColor(13, 30).green(), 2);
        EXPECT_GT(image.pixelColor(13, 30).red(), 250);
        EXPECT_EQ(At(85, 47), clWhite);
    }
    objects.AssignObjBitmap(0, nullptr);
    object.SoftShadow.Enabled = false;
    Draw();
    EXPECT_EQ(At(10, 10), clBlack);
    EXPECT_EQ(At(30, 20), clBlack);
    EXPECT_EQ(At(30, 35), clWhite);
}

TEST_F(ObjectPainting, AMemosBackgroundPictureShowsWithAndWithoutAShadow) {
    auto& memo = AddObject(objects, iokMemo, {50, 50, 150, 150});
    memo.MemoHasBitmap = true;
    const TIEBitmap picture = PlainPicture(4, 4, clRed);
    objects.AssignObjBitmap(iehLast, &picture);
    for (const bool shadow : {false, true}) {
        memo.SoftShadow.Enabled = shadow;
        Draw();
        EXPECT_EQ(At(100, 120), clRed);
    }
}

TEST_F(ObjectPainting, AnEnormousObjectCostsNoMoreThanWhatShowsOfIt) {
    constexpr int kFar = 16'000'000;
    AddObject(objects, iokBitmap, {0, 300, kFar, kFar}).SoftShadow.Enabled = true;
    const TIEBitmap picture = PlainPicture(4, 4, clRed);
    objects.AssignObjBitmap(iehLast, &picture);
    AddObject(objects, iokRuler, {-kFar, 100, kFar, 100}).RulerStyle = iertTicks;
    options.BitmapResampleFilter = rfTriangle;
    options.Measures.UnitScale = 0.002;
    Draw();
    EXPECT_EQ(At(100, 400), clRed);
    EXPECT_GT(Ink({0, 95, 700, 2}).width(), 600);
}

TEST_F(ObjectPainting, TextIsAlignedInItsBoxAndCanBeTransparent) {
    auto& text = AddObject(objects, iokText, {100, 100, 400, 160});
    text.Text = FormattedText("HH");
    text.PenStyle = psClear;
    text.LogFont->lfHeight = 0;
    Draw();
    const QRect left = Ink();
    EXPECT_NEAR(left.left(), 104, 4);
    EXPECT_NEAR(left.height(), 38, 5);
    EXPECT_EQ(Gray(left.left() + 2, 130), 0);

    text.TextAlign = iejRight;
    text.Transparency = 128;
    Draw();
    EXPECT_NEAR(Ink().right(), 396, 4);
    EXPECT_NEAR(Gray(Ink().left() + 2, 130), 127, 2);
}

TEST_F(ObjectPainting, TextFollowsItsPathAndTurnsWithIt) {
    auto& text = AddObject(objects, iokText, {100, 100, 300, 300});
    text.Text = FormattedText("IIII");
    text.LogFont->lfHeight = -40;
    text.TextPath = {{0, 0}, {1, 0}, {1, 1}};
    Draw();
    for (const int x : {100, 200}) {
        const QRect upright = Ink({x - 40, 50, 80, 80});
        EXPECT_NEAR(upright.center().x(), x, 2);
        EXPECT_NEAR(upright.bottom(), 99, 1);
    }
    const QRect lying = Ink({260, 160, 100, 80});
    EXPECT_NEAR(lying.center().y(), 200, 2);
    EXPECT_NEAR(lying.left(), 300, 1);
    EXPECT_GT(lying.width(), 3 * lying.height());
    EXPECT_TRUE(text.DrawnRect.ToQRect().contains(Ink()));
}

TEST_F(ObjectPainting, ARulerWritesItsLengthAlongItself) {
    auto& ruler = AddObject(objects, iokRuler, {400, 100, 100, 400});
    ruler.RulerUnit = ieuINCHES;
    QString shown;
    options.OnPresentMeasure = [&](QString& text, double, TIEVValType) { shown = std::exchange(text, "MMMMMMMMMMMM"); };
    Draw();
    EXPECT_EQ(shown, "4.42 inches");
    EXPECT_FALSE(Ink({290, 220, 10, 10}).isEmpty());
    EXPECT_TRUE(Ink({280, 280, 40, 40}).isEmpty());
    EXPECT_TRUE(Ink({180, 180, 60, 60}).isEmpty());
    EXPECT_LT(Gray(404, 104), 128);
}

TEST_F(ObjectPainting, ATickRulerMarksTenthsOfItsUnitAsFarAsTheyStayApart) {
    auto& ruler = AddObject(objects, iokRuler, {100, 200, 400, 200});
    ruler.RulerStyle = iertTicks;
    options.Measures.DpiX = 100;
    for (const TIEUnits unit : {ieuINCHES, ieuPIXELS}) {
        ruler.RulerUnit = unit;
        Draw();
        const auto tickBelow = [&](int x) { return Ink({x, 201, 1, 30}).height(); };
        EXPECT_THAT((std::vector{tickBelow(200), tickBelow(250), tickBelow(210), tickBelow(215)}),
                    testing::ElementsAre(12, 8, 6, 0));
        EXPECT_FALSE(Ink({185, 160, 30, 25}).isEmpty());
    }
}

TEST_F(ObjectPainting, AnAnglesArmsMeetAtItsVertex) {
    auto& angle = AddObject(objects, iokAngle, {0, 0, 400, 400});
    angle.AnglePoints = {QPoint(400, 300), QPoint(200, 300), QPoint(200, 100)};
    Draw();
    EXPECT_EQ(At(200, 150), clBlack);
    EXPECT_EQ(At(380, 300), clBlack);
    EXPECT_EQ(At(300, 200), clWhite);
    EXPECT_FALSE(Ink({232, 262, 6, 6}).isEmpty());
    EXPECT_FALSE(Ink({205, 303, 30, 12}).isEmpty());

    angle.AnglePoints[2].setX(TIEVObjRecord::kUnplaced);
    Draw();
    EXPECT_EQ(Ink(), QRect(200, 300, 201, 1));
}

TEST_F(ObjectPainting, AHandlerCanDrawInTheObjectsPlaceOrRemoveIt) {
    AddObject(objects, iokBox, {10, 10, 50, 50}).SoftShadow.Enabled = true;
    AddObject(objects, iokBox, {10, 10, 50, 50}).ObjFlags.Remove(ievsVisible);
    std::vector<bool> passes;
    options.OnBeforeDrawObject = [](int, TBitmap&, const TRect&, bool, bool& handled) { handled = true; };
    options.OnAfterDrawObject = [&](int, TBitmap&, const TRect&, bool alpha, bool&) { passes.push_back(alpha); };
    Draw();
    EXPECT_THAT(passes, testing::ElementsAre(false, true));
    EXPECT_TRUE(Ink().isEmpty());
    EXPECT_EQ(layer.DrawnObjectCount, 0);
    EXPECT_EQ(objects[1].DrawnRect, kNothingDrawn);

    options.OnBeforeDrawObject = [&](int, TBitmap&, const TRect&, bool, bool&) { objects.RemoveAllObjects(); };
    Draw();
    EXPECT_TRUE(Ink().isEmpty());
}

TEST_F(ObjectPainting, SupersamplingSmoothsWhereTheCanvasCannot) {
    const ScopedValue plainCanvas(IEGdiplusAllowed, false);
    AddObject(objects, iokLine, {10, 10, 300, 100}).PenWidth = 3;
    const auto shades = [&] {
        Draw();
        std::set<int> grays;
        for (int x = 100; x < 200; ++x) grays.insert(Gray(x, 55));
        return grays.size();
    };
    EXPECT_EQ(shades(), 2);
    options.Supersample = true;
    EXPECT_GT(shades(), 4);
    EXPECT_LT(Gray(155, 55), 30);
}

// The buffer is prepared where an object drew the last time; one that reaches further is drawn again.
TEST_F(ObjectPainting, AShadowedObjectLooksTheSameWhereverItDrewBefore) {
    const ScopedValue plainCanvas(IEGdiplusAllowed, false);
    AddSampleObjects(objects);
    for (const int hobj : objects.DrawOrder()) objects[hobj].SoftShadow = {.Enabled = true, .Radius = 1};
    for (const bool supersample : {false, true}) {
        options.Supersample = supersample;
        Draw();
        const QImage settled = image;
        const int count = layer.DrawnObjectCount;
        for (const TRect before : {kNothingDrawn, TRect{5000, 5000, 5001, 5001}, TRect{}}) {
            for (const int hobj : objects.DrawOrder()) objects[hobj].DrawnRect = before;
            layer.DrawnObjectCount = 0;
            Draw();
            EXPECT_TRUE(image == settled) << supersample;
            EXPECT_EQ(layer.DrawnObjectCount, count);
        }
        layer.DrawnObjectCount = 0;
    }
}

// Labels, rulers and text on a path reach far beyond their boxes; after a change of zoom or a scroll, where they drew
// the last time no longer says where they draw now. A handler still hears of each pass of each object once.
TEST_F(ObjectPainting, AHandlerHearsOfEveryPassOnceAtEveryZoomAndScroll) {
    const ScopedValue plainCanvas(IEGdiplusAllowed, false);
    AddSampleObjects(objects);
    for (const int hobj : objects.DrawOrder()) objects[hobj].SoftShadow = {.Enabled = true, .Radius = 1};
    std::map<std::pair<int, bool>, int> heard;
    options.OnBeforeDrawObject = [&](int hobj, TBitmap&, const TRect&, bool alpha, bool&) { ++heard[{hobj, alpha}]; };
    Viewport viewport;
    viewport.SetImageSize({700, 450});
    viewport.SetClientSize({700, 450}, {700, 450});
    options.Mapping.View = &viewport;
    for (const bool supersample : {false, true}) {
        options.Supersample = supersample;
        for (const auto& [zoom, origin] : {std::pair{100.0, QPoint()},
                                           {200.0, QPoint(40, 30)},
                                           {200.0, QPoint(90, 70)},
                                           {50.0, QPoint()},
                                           {400.0, QPoint(300, 200)},
                                           {100.0, QPoint()},
                                           {25.0, QPoint()},
                                           {800.0, QPoint()},
                                           {25.0, QPoint()}}) {
            viewport.X.Zoom = viewport.Y.Zoom = zoom;
            viewport.SetOrigin(origin);
            heard.clear();
            Draw();
            for (const auto& [pass, times] : heard) {
                EXPECT_EQ(times, 1) << "object " << pass.first << (pass.second ? " alpha" : "") << " at " << zoom
                                    << " % from " << origin.x() << ", " << origin.y() << (supersample ? " 4x" : "");
            }
        }
    }
}

// Between two drawings an object may be resized, rewritten or restyled; where it drew the last time then says little
// of where it draws now. A handler still hears of each pass once, and the picture is that of a layer that knows
// nothing of earlier drawings.
TEST_F(ObjectPainting, AHandlerHearsOfEveryPassOnceAfterTheObjectChanged) {
    const ScopedValue plainCanvas(IEGdiplusAllowed, false);
    const struct {
        const char* Name;
        TIEVObjKind Kind;
        std::function<void(TIEVObjRecord&)> Change;
    } cases[] = {
        {"a label whose line grows from its end", iokLineLabel,
         [](auto& o) {
             o.SetRect({100, 100, 600, 400});
         }},
        {"a label whose font grows", iokLineLabel, [](auto& o) { o.LogFont->lfHeight *= 4; }},
        {"a label that moves to the line's start", iokLineLabel, [](auto& o) { o.LabelPosition = ielAtBegin; }},
        {"a ruler whose font grows", iokRuler, [](auto& o) { o.LogFont->lfHeight *= 4; }},
        {"text whose path turns over", iokText,
         [](auto& o) {
             for (QPointF& point : o.TextPath) point.setY(2.5 - point.y());
         }},
    };
    std::map<std::pair<int, bool>, int> heard;
    options.OnBeforeDrawObject = [&](int hobj, TBitmap&, const TRect&, bool alpha, bool&) { ++heard[{hobj, alpha}]; };
    for (const auto& [name, kind, change] : cases) {
        for (const bool supersample : {false, true}) {
            options.Supersample = supersample;
            objects.RemoveAllObjects();
            TIEVObjRecord& object = AddObject(objects, kind, {100, 100, 140, 110});
            object.Text = FormattedText(" A label of some length ");
            object.LogFont->lfHeight = -14;
            object.SoftShadow = {.Enabled = true, .Radius = 2};
            if (kind == iokText) {
                object.SetRect({100, 100, 300, 200});
                for (int i = 0; i <= 40; ++i) object.TextPath.emplace_back(i / 40.0, 0.9 - 0.7 * std::sin(i * 0.08));
            }
            Draw();
            change(objects[0]);
            heard.clear();
            Draw();
            EXPECT_THAT(heard, testing::ElementsAre(testing::Pair(std::pair{0, false}, 1),
                                                    testing::Pair(std::pair{0, true}, 1)))
                << name << (supersample ? " 4x" : "");
            const QImage drawn = image;
            ObjectLayer fresh;
            std::swap(layer, fresh);
            Draw();
            std::swap(layer, fresh);
            EXPECT_TRUE(image == drawn) << name << (supersample ? " 4x" : "");
        }
    }
}

// Qt shades the edges of letters from its glyph cache otherwise than those it fills as outlines, which it does once
// that cache is full. Here the second label comes into view as the picture moves, and after its letters Qt drew the
// angle's measure the other way, in the coverage that supersampling merges.
TEST_F(ObjectPainting, TheSameSceneLooksTheSameAfterThePictureMoves) {
    const ScopedValue plainCanvas(IEGdiplusAllowed, false);
    options.Supersample = true;
    Viewport viewport;
    viewport.SetImageSize({720, 460});
    viewport.SetClientSize({300, 250}, {300, 250});
    viewport.X.Zoom = viewport.Y.Zoom = 108;
    viewport.UpdateImagePlacement();
    options.Mapping.View = &viewport;
    TIEVObjRecord& angle = AddObject(objects, iokAngle, {97, 203, 159, 260});
    angle.PenWidth = 4;
    angle.LogFont->lfHeight = -45;
    angle.AnglePoints = {QPoint(229, 390), QPoint(159, 260), QPoint(198, 389)};
    const auto addLabel = [&](const TRect& rect, const QString& face, int height, const QString& text) {
        TIEVObjRecord& label = AddObject(objects, iokLineLabel, rect);
        label.PenWidth = 3;
        label.LogFont->lfFaceName = face;
        label.LogFont->lfHeight = height;
        label.Text = FormattedText(text);
        return &label;
    };
    TIEVObjRecord* label = addLabel({22, 7, -29, 50}, "Times New Roman", -13, "lt^$Mq6");
    label->SoftShadow = {.Enabled = true, .Radius = 2, .OffsetX = -4, .OffsetY = 4};
    label->Transparency = 142;
    label = addLabel({382, 137, 286, 239}, "Arial", -15, "$1y~");
    label->SoftShadow = {.Enabled = true, .Radius = 3, .OffsetX = 1};
    label->LabelBorder = ielNoBorder;
    label->LabelPosition = ielAtBegin;

    for (int move = 0; move < 3; ++move) {
        viewport.SetOrigin({150, 149});
        Draw();
        viewport.SetOrigin({145, 144});
        Draw();
        const QImage first = image;
        Draw();
        EXPECT_TRUE(image == first) << "the drawing after the move " << move;
        const QImage second = image;
        ObjectLayer fresh;
        std::swap(layer, fresh);
        Draw();
        std::swap(layer, fresh);
        EXPECT_TRUE(image == second) << "a fresh layer's drawing after the move " << move;
    }
}

// Letters that no installed font holds are drawn as Qt draws them, as hollow boxes, not as solid blocks.
TEST_F(ObjectPainting, LettersThatNoFontHoldsAreHollowBoxes) {
    const QString text = QString::fromUtf8("\u0928\u092e\u0938\u094d\u0924\u0947 \u0926\u0941\u0928\u093f\u092f\u093e");
    TIEVObjRecord& object = AddObject(objects, iokText, {10, 10, 690, 80});
    object.PenStyle = psClear;
    object.LogFont->lfHeight = -36;
    object.Text = FormattedText(text);
    Draw();
    const auto dark = [](const QImage& picture) {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) count += qGray(picture.pixel(x, y)) < 128;
        }
        return count;
    };
    QImage qt(image.size(), QImage::Format_RGB32);
    qt.fill(Qt::white);
    QPainter painter(&qt);
    painter.setFont(object.Font().ToQFont());
    painter.drawText(QPoint(10, 50), text);
    painter.end();
    ASSERT_GT(dark(qt), 0);
    EXPECT_NEAR(dark(image), dark(qt), dark(qt) / 5);
}

// At a zoom that is no whole number a pen reaches beyond the object's corners by up to its width, and merging reads
// beyond what it drew by a pen's width more.
TEST_F(ObjectPainting, AHandlerHearsOnceOfAnObjectDrawnForTheFirstTime) {
    const ScopedValue plainCanvas(IEGdiplusAllowed, false);
    std::map<std::pair<int, bool>, int> heard;
    options.OnBeforeDrawObject = [&](int hobj, TBitmap&, const TRect&, bool alpha, bool&) { ++heard[{hobj, alpha}]; };
    Viewport viewport;
    viewport.SetImageSize({700, 450});
    viewport.SetClientSize({700, 450}, {700, 450});
    viewport.X.Zoom = viewport.Y.Zoom = 250;
    viewport.SetOrigin({});
    options.Mapping.View = &viewport;
    TIEVObjRecord& memo = AddObject(objects, iokMemo, {89, -4, 224, 71});
    memo.Text = MixedText();
    memo.MemoFixedFormat = false;
    memo.SoftShadow = {.Enabled = true, .Radius = 2};
    for (const bool supersample : {false, true}) {
        options.Supersample = supersample;
        heard.clear();
        ObjectLayer fresh;
        std::swap(layer, fresh);
        Draw();
        std::swap(layer, fresh);
        EXPECT_THAT(heard,
                    testing::ElementsAre(testing::Pair(std::pair{0, false}, 1), testing::Pair(std::pair{0, true}, 1)))
            << (supersample ? "4x" : "");
    }
}

TEST_F(ObjectPainting, APictureOfAnotherFormatKeepsFormatAndAlpha) {
    TIEBitmap gray(40, 40, ie8g);
    gray.Fill(200);
    gray.SetAlphaPixel(1, 1, 7);
    AddObject(objects, iokBox, {10, 10, 30, 30});
    DrawObjectsOntoImage(objects, gray);
    EXPECT_EQ(gray.GetPixelFormat(), ie8g);
    EXPECT_EQ(gray.GetBytePixel(10, 20), 0);
    EXPECT_EQ(gray.GetBytePixel(20, 20), 200);
    EXPECT_EQ(gray.GetAlphaPixel(1, 1), 7);
}

TEST_F(ObjectPainting, AStepOfADragLooksLikeAWholeDrawing) {
    AddSampleObjects(objects);
    options.Dragging = true;
    for (const int hobj : objects.DrawOrder()) {
        objects[hobj].Transparency = 200;
        objects.ClearSelection();
        objects.AddToSelection(hobj);
        ObjectFrame frame;
        TBitmap stepped;
        for (int step = 0; step < 3; ++step) {
            MoveObjectBy(objects[hobj], {23, -9});
            stepped = Blank();
            frame.Draw(layer, objects, stepped, options);
        }
        Draw();
        EXPECT_TRUE(stepped.GetImage() == image) << "dragging " << hobj;
    }
}

// A repaint draws only what changed, and what lies under or over it, and looks like a whole drawing; objects drawn
// while dragging are drawn smoothly again once the drag is over.
TEST_F(ObjectPainting, ARepaintDrawsOnlyWhatChangedAndLooksLikeAWholeDrawing) {
    AddSampleObjects(objects);
    for (const int hobj : std::vector(objects.DrawOrder())) {
        if (objects[hobj].UsesPicture()) {
            objects.RemoveObject(hobj);
        } else {
            objects[hobj].SoftShadow.Enabled = hobj % 2 == 1;
        }
    }
    ObjectFrame frame;
    TBitmap repainted;
    const auto repaint = [&] {
        repainted = Blank();
        layer.DrawnObjectCount = 0;
        frame.Draw(layer, objects, repainted, options);
        const int count = layer.DrawnObjectCount;
        Draw();
        return count;
    };
    const int all = repaint();
    EXPECT_EQ(repaint(), 0);
    EXPECT_TRUE(repainted.GetImage() == image);

    const std::vector<int> order = objects.DrawOrder();
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"a colour", [&] { objects[order[2]].PenColor = clRed; }},
        {"a move",
         [&] {
             MoveObjectBy(objects[order[3]], {40, 25});
         }},
        {"a removal", [&] { objects.RemoveObject(order[4]); }},
        {"an addition",
         [&] {
             AddObject(objects, iokEllipse, {100, 100, 200, 160});
         }},
    };
    for (const auto& [change, make] : changes) {
        make();
        EXPECT_LT(repaint(), all) << change;
        EXPECT_TRUE(repainted.GetImage() == image) << change;
    }

    options.Dragging = true;
    objects.ClearSelection();
    objects.AddToSelection(order[0]);
    for (int step = 0; step < 3; ++step) {
        MoveObjectBy(objects[order[0]], {23, -9});
        EXPECT_LT(repaint(), all) << "drag step " << step;
    }
    options.Dragging = false;
    repaint();
    EXPECT_TRUE(repainted.GetImage() == image) << "after the drag";

    AddObject(objects, iokBitmap, {300, 300, 340, 330});
    repaint();
    EXPECT_GE(repaint(), 1) << "a picture may have changed in its slot";
}

// A box one pixel wide or high turns its outline back on itself, and the mitred corners reach far beyond it.
TEST_F(ObjectPainting, AStepOfADragLeavesNoTrailOfAThinBox) {
    options.Dragging = true;
    for (const TIEVObjKind kind : {iokBox, iokText}) {
        for (const TRect rect : {TRect{300, 200, 300, 203}, TRect{300, 200, 340, 200}}) {
            objects.RemoveAllObjects();
            TIEVObjRecord& thin = AddObject(objects, kind, rect);
            thin.PenWidth = 6;
            objects.AddToSelection(objects.DrawOrder().back());
            ObjectFrame frame;
            TBitmap stepped;
            for (int step = 0; step < 3; ++step) {
                MoveObjectBy(thin, {23, -9});
                stepped = Blank();
                frame.Draw(layer, objects, stepped, options);
            }
            Draw();
            EXPECT_TRUE(stepped.GetImage() == image) << kind << " " << rect.Width();
        }
    }
}

}  // namespace
}  // namespace qm

#include <gmock/gmock.h>

#include <QObject>
#include <thread>

#include "imagecore/bitmap/bitmap_equality.h"
#include "imagecore/image_control.h"
#include "imagecore/library/settings.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imagecore/processing/processing_fixtures.h"
#include "platform/scoped.h"

namespace qm::processing_test {
namespace {

using testing::Each;
using testing::ElementsAre;

struct ProcOnView : testing::Test {
    ProcOnView() {
        proc.SetAttachedLumivex(&view);
        proc.UndoLimit = 20;
    }

    TIEBitmap& Picture() { return *view.GetIEBitmap(); }

    QObject owner;
    FakeView view{Noise(80, 60), 4};
    TLumivexProc proc{&owner};
};

TEST_F(ProcOnView, EveryOperationCanBeUndoneAndRedone) {
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"ConvertToGray", [&] { proc.ConvertToGray(); }},
        {"Blur 2.5", [&] { proc.Blur(2.5); }},
        {"Minimum 2", [&] { proc.Minimum(2); }},
        {"Fill", [&] { proc.Fill(kRed); }},
        {"ConvertTo 2", [&] { proc.ConvertTo(2); }},
        {"ConvertToPalette", [&] { proc.ConvertToPalette(5, {}); }},
        {"AddSoftShadow", [&] { proc.AddSoftShadow(5, 4, 4, true, clBlack, 100); }},
        {"Crop", [&] { proc.Crop(10, 20, 59, 49); }},
        {"Clear", [&] { proc.Clear(); }},
        {"Resample -1,30", [&] { proc.Resample(-1, 30, rfBell); }},
        {"ImageResize 100,70", [&] { proc.ImageResize(100, 70, 1, 1, 0); }},
        {"Rotate 12.5", [&] { proc.Rotate(12.5, true, ierBicubic); }},
    };
    Picture().SetAlphaPixel(3, 4, 100);
    const TIEBitmap before = Picture();
    for (const auto& [caption, operation] : operations) {
        SCOPED_TRACE(caption);
        view.Updates = 0;
        operation();
        const TIEBitmap after = Picture();
        EXPECT_FALSE(IEBitmapsEqual(after, before));
        EXPECT_EQ(view.Updates, 1);
        EXPECT_EQ(proc.UndoCaption(0), caption);

        proc.Undo(true);
        EXPECT_TRUE(IEBitmapsEqual(Picture(), before));
        proc.Redo();
        EXPECT_TRUE(IEBitmapsEqual(Picture(), after));
        proc.Undo();
    }
    EXPECT_EQ(proc.UndoCount(), std::ssize(operations));
    EXPECT_EQ(proc.RedoCount(), std::ssize(operations));
}

TEST_F(ProcOnView, RequestsThatChangeNothingLeaveNoTrace) {
    proc.OnFinishWork = [] { ADD_FAILURE(); };
    proc.Crop(0, 0, 79, 59);
    proc.Crop(30, 0, 29, 59);
    proc.CropToOpaqueArea();
    proc.Rotate(0);
    proc.Resample(80, 60);
    proc.ImageResize(80, 60);
    proc.ImageResize(0, 10);
    proc.ConvertToPalette(0, {});
    EXPECT_FALSE(proc.CanUndo());
    EXPECT_EQ(view.Updates, 0);
}

TEST_F(ProcOnView, LimitTrimsTheOldestEntriesAtTheNextPush) {
    for (int i = 0; i < 25; ++i) proc.SaveUndoWithCaption(QString::number(i));
    proc.UndoLimit = 5;
    EXPECT_EQ(proc.UndoCaption(19), "5");
    EXPECT_EQ(proc.UndoCaption(20), std::nullopt);
    EXPECT_EQ(proc.UndoCaption(-1), std::nullopt);

    proc.SaveUndo(ieusObjects);
    proc.ClearUndoAt(1);
    EXPECT_EQ(proc.UndoCount(), 4);
    EXPECT_EQ(proc.UndoCaption(1), "23");
    EXPECT_EQ(proc.UndoSourceByIndex(0), ieusImage);
    EXPECT_EQ(proc.UndoSourceByIndex(3), ieusObjects);
    EXPECT_EQ(proc.UndoSourceByIndex(4), ieusNone);
}

TEST_F(ProcOnView, SaveUndoIsAnnouncedEvenWhenThereIsNothingToKeep) {
    std::vector<TIEUndoSource> announced;
    proc.OnSaveUndo = [&](TIEUndoSource source) { announced.push_back(source); };
    proc.SaveUndo(ieusSelection);
    Picture() = TIEBitmap();
    proc.SaveUndo(ieusImage);
    proc.SaveUndoWithCaption("no pixels", ieusObjects);
    proc.UndoLimit = 0;
    proc.SaveUndo(ieusObjects);
    EXPECT_THAT(announced, ElementsAre(ieusSelection));
    EXPECT_FALSE(proc.CanUndo());
}

// An undo after an operation takes back that operation, never the step before it.
TEST_F(ProcOnView, PicturesOfOneRowOrColumnAreUndone) {
    int announced = 0;
    proc.OnSaveUndo = [&](TIEUndoSource) { ++announced; };
    for (const QSize size : {QSize(1, 50), QSize(50, 1), QSize(1, 1)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        proc.ClearUndo();
        view.Objects = {1};
        proc.SaveUndo(ieusObjects);
        view.Objects = {1, 2};
        Picture() = Noise(size.width(), size.height());
        const TIEBitmap before = Picture();
        announced = 0;
        proc.SaveUndo(ieusImage);
        {
            const ScopedValue withoutUndo(proc.AutoUndo, false);
            proc.Rotate(90);
        }
        proc.Blur(1);
        EXPECT_EQ(announced, 2);
        proc.Undo();
        proc.ClearLastUndo();
        proc.Undo();
        proc.ClearLastUndo();
        EXPECT_TRUE(IEBitmapsEqual(Picture(), before));
        EXPECT_THAT(view.Objects, ElementsAre(1, 2));
        EXPECT_EQ(proc.UndoCount(), 1);
    }
}

TEST_F(ProcOnView, StateOfTheViewIsUndoneAndRedoneByTheView) {
    view.Objects = {1};
    proc.SaveUndo(ieusObjects);
    view.Objects = {1, 2};
    proc.Undo(true);
    EXPECT_THAT(view.Objects, ElementsAre(1));
    proc.Redo();
    EXPECT_THAT(view.Objects, ElementsAre(1, 2));
}

TEST_F(ProcOnView, UndoRestoresTheLayerThatWasChanged) {
    view.MakeCurrent(2);
    proc.Fill(kRed);
    EXPECT_THAT(ColorsOf(view.Layers[2]), Each(kRed));
    view.MakeCurrent(0);
    view.Layers[0].Fill(clBlack);

    proc.Undo();
    EXPECT_TRUE(IEBitmapsEqual(view.Layers[2], view.Layers[1]));
    EXPECT_THAT(ColorsOf(view.Layers[0]), Each(kBlack));
}

TEST_F(ProcOnView, RedoWritesBackTheLayerThatTheUndoRestored) {
    view.MakeCurrent(2);
    proc.Fill(kRed);
    view.MakeCurrent(0);
    proc.Undo(true);
    proc.ClearLastUndo();
    EXPECT_TRUE(IEBitmapsEqual(view.Layers[2], view.Layers[1]));

    proc.Redo();
    EXPECT_THAT(ColorsOf(view.Layers[2]), Each(kRed));
    EXPECT_TRUE(IEBitmapsEqual(view.Layers[0], view.Layers[1]));
}

TEST_F(ProcOnView, SelectionLimitsTheWork) {
    const TIEBitmap before = Picture();
    view.Mask.FillPolygons(1, std::vector<QPoint>{{10, 10}, {50, 12}, {20, 40}});
    proc.ConvertToGray();
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            const TRGB old = before.GetPixelRGB(x, y);
            ASSERT_EQ(Picture().GetPixelRGB(x, y), view.Mask.IsPointInside(x, y) ? GrayRGB(IERGBToGray(old)) : old);
        }
    }
}

// Under AutoUndo the crop is a step of its own, so that an undo after it does not take back the step before as well.
TEST_F(ProcOnView, CropToOpaqueAreaKeepsWhatIsVisible) {
    Picture() = Noise(80, 60, ie8p);
    Picture().GetAlphaChannel()->Fill(0);
    proc.CropToOpaqueArea();
    EXPECT_EQ(Picture().GetSize(), QSize(80, 60));
    EXPECT_FALSE(proc.CanUndo());

    const TRGB corner = Picture().GetPixelRGB(7, 9);
    Picture().SetAlphaPixel(7, 48, 1);
    Picture().SetAlphaPixel(36, 9, 200);
    const TIEBitmap before = Picture();
    proc.SaveUndo(ieusObjects);
    proc.CropToOpaqueArea();
    EXPECT_EQ(Picture().GetSize(), QSize(30, 40));
    EXPECT_EQ(Picture().GetPixelRGB(0, 0), corner);
    EXPECT_EQ(Picture().GetAlphaPixel(29, 0), 200);
    EXPECT_EQ(proc.UndoCount(), 2);
    EXPECT_EQ(proc.UndoCaption(0), "Crop");
    proc.Undo();
    EXPECT_TRUE(IEBitmapsEqual(Picture(), before));

    proc.AutoUndo = false;
    proc.CropToOpaqueArea();
    EXPECT_EQ(Picture().GetSize(), QSize(30, 40));
    EXPECT_EQ(proc.UndoCount(), 2);
}

TEST_F(ProcOnView, ImageResizeFillsTheNewAreaWithTheBackground) {
    const TRGB first = Picture().GetPixelRGB(0, 0);
    proc.SetBackground(clRed);
    proc.ImageResize(100, 70, 2, 1, 0);
    EXPECT_EQ(Picture().GetPixelRGB(20, 5), first);
    EXPECT_EQ(Picture().GetAlphaPixel(20, 5), 255);
    EXPECT_EQ(Picture().GetPixelRGB(19, 5), kRed);
    EXPECT_EQ(Picture().GetAlphaPixel(19, 5), 0);
}

// A single pixel is filled with the background before the canvas grows, within the same step.
TEST_F(ProcOnView, ImageResizeOfASinglePixelIsOneStep) {
    proc.UndoLimit = 2;
    proc.SaveUndo(ieusObjects);
    Picture() = Noise(1, 1);
    const TIEBitmap before = Picture();
    proc.SetBackground(clRed);
    proc.ImageResize(3, 2);
    EXPECT_THAT(ColorsOf(Picture()), Each(kRed));
    EXPECT_EQ(view.Updates, 1);
    EXPECT_EQ(proc.UndoCount(), 2);
    EXPECT_EQ(proc.UndoSourceByIndex(0), ieusObjects);
    proc.Undo();
    EXPECT_TRUE(IEBitmapsEqual(Picture(), before));
}

TEST_F(ProcOnView, HandlersNeverSeeAResampledPictureBeforeTheViewKnowsOfIt) {
    std::vector<std::pair<int, int>> widthsAndUpdates;
    proc.OnFinishWork = [&] { widthsAndUpdates.emplace_back(Picture().GetWidth(), view.Updates); };
    proc.Resample(40, 30);
    EXPECT_THAT(widthsAndUpdates, ElementsAre(std::pair(80, 0), std::pair(40, 1)));
}

TEST(ProcAttachment, OutlivesItsView) {
    TLumivexProc proc;
    {
        FakeView view(Noise(8, 8));
        proc.SetAttachedLumivex(&view);
        proc.SetAttachedBitmap(nullptr);
        EXPECT_EQ(proc.GetBitmap(), view.GetIEBitmap());
    }
    EXPECT_EQ(proc.GetAttachedLumivex(), nullptr);
    EXPECT_TRUE(proc.GetBitmap()->IsEmpty());
    proc.Blur(1);
}

TEST(ProcAttachment, WorksOnAnImageControlAndLeavesThePreviousPictureAlone) {
    TIEBitmap callers = Flat(4, 4, clWhite);
    TLumivexProc proc(callers);
    {
        TImage image;
        int changes = 0;
        image.OnChange = [&] { ++changes; };
        proc.SetAttachedTImage(&image);
        image.Bitmap = Flat(6, 3, clBlue).GetTBitmap();
        proc.Fill(kRed);
        proc.Rotate(90);

        TIEBitmap shown;
        shown.Assign(image.Bitmap);
        EXPECT_EQ(shown.GetSize(), QSize(3, 6));
        EXPECT_THAT(ColorsOf(shown), Each(kRed));
        EXPECT_EQ(changes, 2);
    }
    EXPECT_EQ(proc.GetAttachedTImage(), nullptr);
    EXPECT_TRUE(IEBitmapsEqual(callers, Flat(4, 4, clWhite)));
}

TEST(ProcFormats, ConvertsToThePreferredAllowedFormat) {
    const std::tuple<TIEPixelFormat, TIEPixelFormats, TIEPixelFormat> cases[] = {
        {ie1g, {ie8g, ie24RGB}, ie8g},  {ie8p, {ie8g, ie24RGB}, ie24RGB},
        {ie16g, {ie8g, ie24RGB}, ie8g}, {ie24RGB, {ie1g, ie32RGB}, ie32RGB},
        {ieCMYK, {}, ieCMYK},
    };
    for (const auto& [from, allowed, to] : cases) {
        TIEBitmap bitmap = Noise(5, 5, from);
        TLumivexProc proc(bitmap);
        proc.AutoConvertFormat = false;
        EXPECT_EQ(proc.EnsurePixelFormat(allowed), from == to);
        proc.AutoConvertFormat = true;
        EXPECT_TRUE(proc.EnsurePixelFormat(allowed));
        EXPECT_EQ(bitmap.GetPixelFormat(), to);
    }
}

TEST(ProcResample, SizeRule) {
    const std::pair<QSize, QSize> cases[] = {
        {{-1, 30}, {40, 30}}, {{40, -1}, {40, 30}}, {{-1, -1}, {80, 60}}, {{-5, 0}, {5, 60}}, {{-1, 0}, {1, 60}},
    };
    for (const auto& [request, expected] : cases) {
        TIEBitmap bitmap = Noise(80, 60);
        TLumivexProc(bitmap).Resample(request.width(), request.height());
        EXPECT_EQ(bitmap.GetSize(), expected);
    }
}

TEST(ProcResample, PaletteIsKeptOrApplied) {
    for (const auto& [filter, format] : {std::pair(rfNone, ie8p), {rfNearest, ie24RGB}, {rfBilinear, ie24RGB}}) {
        TIEBitmap bitmap = Noise(9, 9, ie8p);
        const TRGB corner = bitmap.GetPixelRGB(0, 0);
        TLumivexProc(bitmap).Resample(20, 20, filter);
        EXPECT_EQ(bitmap.GetPixelFormat(), format);
        EXPECT_EQ(bitmap.GetPixelRGB(0, 0), corner);
    }
}

const std::function<void(TLumivexProc&)> kLongOperations[] = {
    [](auto& proc) { proc.Resample(300, 500, rfLanczos3); },
    [](auto& proc) { proc.Resample(300, 500, rfFastLinear); },
    [](auto& proc) { proc.Resample(300, 500, rfBicubic); },
    [](auto& proc) { proc.Rotate(20); },
    [](auto& proc) { proc.Rotate(20, true); },
    [](auto& proc) { proc.Rotate(20, true, ierBilinear); },
    [](auto& proc) { proc.AddSoftShadow(2, 1, 1, true, clRed, 50); },
    [](auto& proc) { proc.Blur(2); },
    [](auto& proc) { proc.Minimum(1); },
    [](auto& proc) { proc.ConvertToGray(); },
    [](auto& proc) { proc.ConvertTo(20); },
};

TEST(ProcProgress, RisesTo100OnTheCallingThread) {
    const int processors = IEProcessorCountCache.exchange(8);
    const ScopeExit restore([=] { IEProcessorCountCache = processors; });
    for (const auto& operation : kLongOperations) {
        TIEBitmap bitmap = Noise(640, 480);
        TLumivexProc proc(bitmap);
        std::vector<int> reports;
        proc.OnProgress = [&, caller = std::this_thread::get_id()](int percent) {
            ASSERT_EQ(std::this_thread::get_id(), caller);
            reports.push_back(percent);
        };
        operation(proc);
        ASSERT_GT(reports.size(), 20u);
        EXPECT_TRUE(std::ranges::is_sorted(reports));
        EXPECT_EQ(reports.back(), 100);
    }
}

TEST(ProcFormats, SliversOfEveryFormatKeepTheirAlphaAligned) {
    std::vector<std::function<void(TLumivexProc&)>> operations(std::begin(kLongOperations), std::end(kLongOperations));
    for (int filter = rfNone; filter <= rfProjectWB; ++filter) {
        operations.push_back([=](auto& proc) { proc.Resample(3, 2, static_cast<TResampleFilter>(filter)); });
    }
    for (const double angle : {-135.5, 89.9, 90.0004, 330.0}) {
        for (const TIEAntialiasMode mode : {ierFast, ierBicubic}) {
            operations.push_back([=](auto& proc) { proc.Rotate(angle, true, mode); });
        }
    }
    for (int format = ie1g; format <= ie32RGB; ++format) {
        for (const QSize size : {QSize(1, 1), QSize(1, 37), QSize(37, 1)}) {
            for (std::size_t i = 0; i < operations.size(); ++i) {
                TIEBitmap bitmap = Noise(size.width(), size.height(), static_cast<TIEPixelFormat>(format));
                bitmap.SetAlphaPixel(0, 0, 9);
                TLumivexProc proc(bitmap);
                operations[i](proc);
                const auto where = testing::Message()
                                   << "format " << format << ", width " << size.width() << ", operation " << i;
                EXPECT_FALSE(bitmap.IsEmpty()) << where;
                EXPECT_TRUE(bitmap.GetMatchingAlphaChannel()) << where;
            }
        }
    }
}

TEST(ProcStorage, PictureOnATemporaryFileGivesTheSameResult) {
    const auto run = [](const auto& operation, std::int64_t threshold) {
        const ScopedValue storage(IEMemoryThresholdOverride, threshold);
        TIEBitmap bitmap = Noise(67, 45);
        bitmap.SetAlphaPixel(5, 5, 9);
        EXPECT_EQ(bitmap.GetLocation(), threshold == 0 ? ieTempFile : ieMemory);
        TLumivexProc proc(bitmap);
        operation(proc);
        return bitmap;
    };
    for (const auto& operation : kLongOperations) EXPECT_TRUE(IEBitmapsEqual(run(operation, 0), run(operation, -1)));
}

}  // namespace
}  // namespace qm::processing_test

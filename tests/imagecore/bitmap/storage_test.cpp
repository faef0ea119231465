#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QRegularExpression>
#include <csignal>
#include <functional>

#include "imagecore/bitmap/dib_bitmap.h"
#include "imagecore/bitmap/file_buffer.h"
#include "imagecore/bitmap/platform_bitmaps.h"
#include "imagecore/bitmap/sample_bitmaps.h"
#include "imagecore/library/settings.h"
#include "imagecore/mask/mask.h"
#include "platform/graphics/canvas.h"
#include "platform/io/memory_stream.h"
#include "platform/scoped.h"

namespace qm::samples {
namespace {

using testing::ElementsAre;

enum class Storage { Memory, RowBlocks, TemporaryFile, Platform };

TIEBitmap StoredIn(Storage storage, const TIEBitmap& picture) {
    TIEBitmap stored;
    if (storage == Storage::TemporaryFile) stored.MemoryThreshold = 0;
    if (storage == Storage::Platform) stored.SetLocation(ieTBitmap);
    ScopedValue largestBlock(PixelMemory::LargestBlock);
    if (storage == Storage::RowBlocks) PixelMemory::LargestBlock = picture.GetRowLen() * picture.GetHeight() / 2;
    stored.Assign(picture);
    return stored;
}

// No file may grow beyond `bytes` while the result lives, as on a full disk.
auto LimitFileSize(rlim_t bytes) {
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit limited{bytes, before.rlim_max};
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limited);
    return ScopeExit([=] {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
    });
}

struct Operation {
    const char* name;
    std::function<void(TIEBitmap&)> apply;
};

const Operation kOperations[] = {
    {"nothing", [](TIEBitmap&) {}},
    {"fill", [](TIEBitmap& b) { b.Fill(0x336699); }},
    {"fill a rectangle", [](TIEBitmap& b) { b.FillRect(3, -2, 17, 9, 0x336699); }},
    {"move a rectangle", [](TIEBitmap& b) { b.MoveRect(1, 2, 14, 11, 5, 4, 7, true); }},
    {"copy within", [](TIEBitmap& b) { b.CopyRectTo(b, 0, 0, 3, 2, 15, 12); }},
    {"narrow", [](TIEBitmap& b) { b.SetWidth(11); }},
    {"shorten", [](TIEBitmap& b) { b.SetHeight(5); }},
    {"resize the canvas", [](TIEBitmap& b) { b.ResizeCanvas(30, 9, 0x123456, 40, iehCenter, ievBottom); }},
    {"to grey", [](TIEBitmap& b) { b.SetPixelFormat(ie8g); }},
    {"to a palette", [](TIEBitmap& b) { b.SetPixelFormat(ie8p); }},
    {"to 1 bit", [](TIEBitmap& b) { b.SetPixelFormat(ie1g); }},
    {"to 32 bits", [](TIEBitmap& b) { b.SetPixelFormat(ie32RGB); }},
    {"merge the alpha", [](TIEBitmap& b) { b.RemoveAlphaChannel(true, clTeal); }},
    {"assign a copy", [](TIEBitmap& b) { b.Assign(TIEBitmap(b)); }},
    {"save and load",
     [](TIEBitmap& b) {
         TMemoryStream stream;
         b.SaveRawToStream(stream);
         b.Fill(0);
         EXPECT_TRUE(b.LoadRawFromStream(stream.Data()));
     }},
    {"draw from",
     [](TIEBitmap& b) {
         TIEBitmap target = Filled(40, 30, ie24RGB, clNavy);
         b.RenderToTIEBitmap(target, {-3, 2, 50, 25}, Whole(b), 200, rfLanczos3);
         b.Assign(target);
     }},
    {"draw into",
     [](TIEBitmap& b) {
         const TIEBitmap source = NoiseWithAlpha(5, 4, ie24RGB);
         source.RenderToTIEBitmapEx(b, {1, 1, 15, 12}, Whole(source), {.SolidBackground = true});
         source.StretchRectTo(b, {10, 8, 15, 12}, Whole(source), rfNone, 99);
     }},
    {"copy through a mask",
     [](TIEBitmap& b) {
         TIEMask mask;
         mask.AllocateBits(b.GetWidth(), b.GetHeight(), 8);
         mask.FillPolygon(180, std::array{QPoint(4, 3), QPoint(19, 5), QPoint(8, 15)});
         mask.CopySelectedPixels(b, b, true, false, true);
     }},
};

TEST(BitmapStorage, EveryOperationGivesTheSamePixelsInEveryKindOfStorage) {
    for (const TIEPixelFormat format : kFormats) {
        const TIEBitmap picture = NoiseWithAlpha(21, 16, format);
        for (const Operation& operation : kOperations) {
            TIEBitmap expected = StoredIn(Storage::Memory, picture);
            operation.apply(expected);
            for (const Storage storage : {Storage::RowBlocks, Storage::TemporaryFile, Storage::Platform}) {
                TIEBitmap stored = StoredIn(storage, picture);
                operation.apply(stored);
                EXPECT_TRUE(IEBitmapsEqual(stored, expected))
                    << operation.name << ", format " << int{format} << ", storage " << static_cast<int>(storage);
            }
        }
    }
}

TEST(BitmapStorage, RowsLieAsEachKindOfStoragePromises) {
    const TIEBitmap picture = Noise(10, 16, ie24RGB);
    const auto stride = [](const TIEBitmap& bitmap) { return bitmap.GetScanLine(1) - bitmap.GetScanLine(0); };
    EXPECT_EQ(stride(picture), -32);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(picture.GetScanLine(15)) % 64, 0U);
    EXPECT_EQ(stride(StoredIn(Storage::RowBlocks, picture)), 32);
    EXPECT_EQ(StoredIn(Storage::RowBlocks, picture).GetLocation(), ieMemory);
    EXPECT_EQ(StoredIn(Storage::TemporaryFile, picture).GetLocation(), ieTempFile);
    EXPECT_EQ(StoredIn(Storage::Platform, picture).GetLocation(), ieTBitmap);
    EXPECT_EQ(StoredIn(Storage::Platform, Noise(3, 3, ieCMYK)).GetLocation(), ieMemory);
}

TEST(BitmapStorage, SizeDecidesBetweenMemoryAndFile) {
    const struct {
        TIELocation before;
        int threshold;
        TIELocation after;
    } cases[] = {{ieTempFile, 321, ieMemory},
                 {ieMemory, 319, ieTempFile},
                 {ieMemory, 320, ieMemory},
                 {ieTempFile, 320, ieTempFile}};
    for (const auto& [before, threshold, after] : cases) {
        TIEBitmap bitmap;
        bitmap.SetLocation(before);
        bitmap.MemoryThreshold = threshold;
        ASSERT_TRUE(bitmap.Allocate(10, 10, ie24RGB));
        EXPECT_EQ(bitmap.GetLocation(), after) << threshold;
        EXPECT_TRUE(bitmap.IsAllZero());
    }
}

TEST(BitmapStorage, AllocateKeepsAnUnchangedPictureAndRefusesImpossibleOnes) {
    TIEBitmap bitmap = Filled(4, 4, ie8g, 9);
    EXPECT_TRUE(bitmap.Allocate(4, 4, ie8g));
    EXPECT_EQ(bitmap.GetBytePixel(0, 0), 9);
    bitmap.Assign(Filled(4, 4, ie8g, 9));
    EXPECT_TRUE(bitmap.Allocate(4, 4, ie8g));
    EXPECT_TRUE(bitmap.IsAllZero());

    EXPECT_FALSE(bitmap.Allocate(0x7FFFFFFF, 1, ieRGB48));
    EXPECT_FALSE(bitmap.Allocate(0, 10, ie24RGB));
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_EQ(bitmap.GetPixelFormat(), ie24RGB);

    bitmap.SetLocation(ieTBitmap);
    EXPECT_TRUE(bitmap.Allocate(2, 2, ie16g));
    EXPECT_EQ(bitmap.GetPixelFormat(), ie8g);
    EXPECT_FALSE(bitmap.Allocate(2, 2, ieCMYK));
    EXPECT_TRUE(bitmap.IsEmpty());
}

TEST(BitmapStorage, ExhaustedMemoryFallsBackToAFileAndElseLeavesThePicture) {
    const TIEBitmap picture = NoiseWithAlpha(8, 8, ie8p);
    TIEBitmap bitmap = picture;
    const ScopedValue largestBlock(PixelMemory::LargestBlock, 500);
    EXPECT_EQ(TIEBitmap(100, 100, ie8g).GetLocation(), ieTempFile);

    const ScopedValue noFile(IEFallbackToTempFile, false);
    EXPECT_THROW(bitmap.SetWidth(5000), EOutOfMemory);
    EXPECT_THROW(bitmap.ResizeCanvas(100, 100, 0, 0), EOutOfMemory);
    EXPECT_TRUE(IEBitmapsEqual(bitmap, picture));
    bitmap.SetHeight(0);
    EXPECT_TRUE(bitmap.IsEmpty());
}

TEST(BitmapStorage, RowsOfAFileObeyTheAccessAndCanBeLocked) {
    TIEBitmap bitmap = StoredIn(Storage::TemporaryFile, Numbered(2, 3));
    std::uint8_t* first = bitmap.GetScanLineLocked(0);
    std::uint8_t* second = bitmap.GetScanLineLocked(1);
    bitmap.GetScanLine(2)[0] = 50;
    std::swap(first[0], second[0]);
    bitmap.UnlockScanLine(0);
    bitmap.UnlockScanLine(1);
    bitmap.Access = {iedRead};
    bitmap.GetScanLine(0)[1] = 99;
    EXPECT_THAT(Levels(bitmap, 1), ElementsAre(1, 4));
    EXPECT_THAT(Levels(bitmap, 0), ElementsAre(3, 2));
    EXPECT_THAT(Levels(bitmap, 2), ElementsAre(50, 6));

    TIEBitmap copy = StoredIn(Storage::TemporaryFile, bitmap);
    EXPECT_TRUE(IEBitmapsEqual(copy, bitmap));
}

TEST(BitmapStorage, AFullDiskIsNoticed) {
    TIEFileBuffer buffer;
    ASSERT_TRUE(buffer.AllocateFile("IMG", true, 8192));
    EXPECT_TRUE(buffer.GetFileName().contains(QRegularExpression("/IMG-[0-9A-Fa-f]{8}\\.tmp$")));
    EXPECT_THROW(buffer.MapWindow({iedRead}, 8000, 500), EReadError);

    bool allocated = true;
    bool writeFailed = false;
    {
        const auto limit = LimitFileSize(4096);
        allocated = TIEFileBuffer().AllocateFile("IMG", true, 8192);
        try {
            buffer.UnmapWindow(buffer.MapWindow({iedWrite}, 4000, 500));
        } catch (const EWriteError&) {
            writeFailed = true;
        }
    }
    EXPECT_FALSE(allocated);
    EXPECT_TRUE(writeFailed);
}

TEST(BitmapStorage, ACallersRowsStayTheRightWayUp) {
    std::array<std::uint8_t, 8> rows{1, 2, 3, 4, 5, 6, 7, 8};
    for (const bool topDown : {true, false}) {
        TIEBitmap bitmap;
        bitmap.EncapsulateMemory(rows.data(), 4, 2, ie8g, true, topDown);
        EXPECT_EQ(bitmap.GetScanLineLocked(0), rows.data() + (topDown ? 0 : 4));
        TIEBitmap taker;
        bitmap.MoveStorageTo(taker);
        EXPECT_TRUE(bitmap.IsEmpty());
        taker.SetPixelFormat(ie24RGB);
        taker.SetWidth(2);
        taker.GetCanvas().SetPixel(1, 0, clWhite);
        EXPECT_THAT(Levels(taker, 0), ElementsAre(topDown ? 1 : 5, 255));
    }
}

TEST(BitmapStorage, AskingForTheCanvasKeepsThePictureInEveryFormat) {
    for (const TIEPixelFormat format : kFormats) {
        TIEBitmap bitmap = NoiseWithAlpha(7, 3, format);
        TIEBitmap expected = bitmap;
        if (!PlatformFormatOf(format)) expected.SetPixelFormat(format == ie16g ? ie8g : ie24RGB);
        EXPECT_EQ(bitmap.GetCanvas().GetPixel(5, 2), ToColor(expected.GetPixelRGB(5, 2))) << int{format};
        EXPECT_TRUE(IEBitmapsEqual(bitmap, expected)) << int{format};
    }
}

TEST(BitmapStorage, AWrappedPlatformBitmapIsFollowedAndReused) {
    TBitmap platform(4, 4, pf24bit);
    TIEBitmap bitmap;
    bitmap.EncapsulateTBitmap(&platform, true);
    bitmap.SetAlphaPixel(0, 0, 0);
    platform.Allocate(6, 2, pf8bit);
    EXPECT_EQ(bitmap.GetPixelFormat(), ie8g);
    EXPECT_THAT(Levels(*bitmap.GetAlphaChannel(), 1), ElementsAre(255, 255, 255, 255, 255, 255));
    platform.SetPalette(std::array{IEMakeRGB(1, 2, 3)});
    EXPECT_EQ(bitmap.GetPixelRGB(5, 1), IEMakeRGB(1, 2, 3));
    platform.Allocate(9, 2, pf4bit);
    EXPECT_EQ(bitmap.GetPixelFormat(), ie24RGB);
    EXPECT_EQ(platform.GetPixelFormat(), pf24bit);

    bitmap.Assign(Filled(3, 3, ie24RGB, clRed));
    bitmap.FreeImage();
    EXPECT_EQ(platform.GetCanvas().GetPixel(2, 2), clRed);
}

// Reading through a const reference leaves the caller's platform bitmap as it is.
TEST(BitmapStorage, AConstReadOfAWrappedPlatformBitmapConvertsNothing) {
    TBitmap platform(4, 4, pf24bit);
    TIEBitmap bitmap;
    bitmap.EncapsulateTBitmap(&platform, true);
    const TIEBitmap& reader = bitmap;
    platform.Allocate(6, 2, pf8bit);
    platform.SetPalette(std::array{IEMakeRGB(1, 2, 3)});
    EXPECT_EQ(reader.GetPixelFormat(), ie8p);
    EXPECT_EQ(reader.GetPixelRGB(5, 1), IEMakeRGB(1, 2, 3));
    platform.Allocate(9, 2, pf4bit);
    EXPECT_TRUE(reader.IsEmpty());
    EXPECT_EQ(platform.GetPixelFormat(), pf4bit);
    EXPECT_EQ(bitmap.GetWidth(), 9);
    EXPECT_EQ(platform.GetPixelFormat(), pf24bit);
    EXPECT_EQ(reader.GetPixelFormat(), ie24RGB);
}

TEST(BitmapStorage, ADibSectionIsDrawnOnAndCopiedOut) {
    TIEDibbitmap dib;
    EXPECT_FALSE(dib.Allocate(10, 10, ie8g));
    ASSERT_TRUE(dib.Allocate(10, 10, ie24RGB));
    dib.GetCanvas().SetPixel(9, 1, clTeal);
    TIEDibbitmap copy;
    copy.Assign(dib);
    TIEBitmap bitmap;
    bitmap.CopyFromDibBitmap(copy);
    EXPECT_EQ(bitmap.GetPixelRGB(9, 1), ToRGB(clTeal));
}

}  // namespace
}  // namespace qm::samples

#include "imagecore/bitmap/virtual_image_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

TIEBitmap Noise(int width, int height, TIEPixelFormat format, int seed = 1) {
    TIEBitmap bitmap(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * BitCountOf(format) / 8; ++x) bitmap.GetScanLine(y)[x] = seed * 31 + y * 7 + x;
    }
    for (int entry = 0; format == ie8p && entry < kPaletteEntries; ++entry)
        bitmap.SetPaletteColor(entry, ToRGB(entry * 999));
    return bitmap;
}

Bytes Serial(const TIEBitmap& bitmap) {
    Bytes bytes(bitmap.RawSize());
    bitmap.SaveRawToStream(bytes);
    return bytes;
}

Bytes Stored(TIEVirtualImageList& list, TIEVirtualImageList::Image* image) {
    TIEBitmap copy(3, 3, ie24RGB);
    copy.SetAlphaPixel(0, 0, 9);
    list.CopyToBitmap(image, copy);
    return Serial(copy);
}

TEST(VirtualImageList, GivesBackEveryFormatThroughGrowthAndUnmapping) {
    for (const bool useFile : {true, false}) {
        TIEVirtualImageList list("TEST", useFile);
        std::vector<std::pair<TIEVirtualImageList::Image*, Bytes>> added;
        for (int number = 0; number < 20; ++number) {
            TIEBitmap bitmap = Noise(200, 50 + 20 * number, static_cast<TIEPixelFormat>(ie1g + number / 2), number);
            if (number % 2) bitmap.SetAlphaPixel(5, 7, number);
            added.emplace_back(list.AddBitmap(bitmap), Serial(bitmap));
        }
        for (const auto& [image, expected] : added) EXPECT_TRUE(Stored(list, image) == expected);
        EXPECT_EQ(list.MappedCount(), list.MaxMapped + 1);
    }
}

TEST(VirtualImageList, ReusesHolesAndShrinksWhenEmpty) {
    TIEVirtualImageList list("TEST", true);
    auto* first = list.AddBitmap(Noise(10, 10, ie8p));
    EXPECT_EQ(list.AreaEnd(), 888);
    auto* second = list.AddBitmap(Noise(10, 10, ie8p));
    auto* last = list.AddBitmap(Noise(10, 10, ie8p, 3));
    list.Delete(first);
    list.Delete(second);
    auto* inBothHoles = list.AddBitmap(Noise(40, 40, ie8g));
    EXPECT_EQ(list.AreaEnd(), 3 * 888);
    EXPECT_EQ(Stored(list, last), Serial(Noise(10, 10, ie8p, 3)));

    auto* large = list.AddBitmap(Noise(512, 512, ie8g));
    EXPECT_EQ(list.AreaSize(), 2 * 262'144);
    for (auto* image : {large, last, inBothHoles}) list.Delete(image);
    EXPECT_EQ(list.AreaEnd(), 0);
    EXPECT_EQ(list.AreaSize(), 262'144);
}

TEST(VirtualImageList, SharesAHandedOutBitmapAndWritesItBackOnRequest) {
    TIEVirtualImageList list("TEST", true);
    auto* image = list.AddBitmap(Noise(8, 8, ie24RGB));
    auto* neighbour = list.AddBitmap(Noise(8, 8, ie24RGB, 2));

    TIEBitmap* bitmap = list.GetBitmap(image);
    EXPECT_EQ(list.GetBitmap(image), bitmap);
    bitmap->Assign(Noise(30, 20, ie8p));
    EXPECT_EQ(list.GetImageWidth(image), 30);
    list.ReleaseBitmap(bitmap, true);
    EXPECT_TRUE(list.IsHandedOut(image));
    bitmap->Fill(0);
    list.ReleaseBitmap(bitmap, false);
    EXPECT_FALSE(list.IsHandedOut(image));

    EXPECT_EQ(Stored(list, image), Serial(Noise(30, 20, ie8p)));
    EXPECT_EQ(Stored(list, neighbour), Serial(Noise(8, 8, ie24RGB, 2)));
}

TEST(VirtualImageList, PointsAtTheSectionsOfABlock) {
    TIEVirtualImageList list("TEST", true);
    TIEBitmap bitmap = Noise(10, 10, ie8p);
    bitmap.GetAlphaChannel();
    EXPECT_EQ(list.GetImageAlphaBits(list.AddBitmap(bitmap)), nullptr) << "opaque";

    bitmap.SetAlphaPixel(2, 9, 77);
    auto* image = list.AddBitmap(bitmap);
    EXPECT_EQ(list.GetImageBits(image)[2], bitmap.GetBytePixel(2, 9));
    EXPECT_EQ(list.GetImageAlphaBits(image)[2], 77);
    EXPECT_EQ(list.GetImagePalette(image)[255], bitmap.GetPaletteColor(255));
}

}  // namespace
}  // namespace qm

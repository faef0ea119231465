// Headerless pixels in every layout.
#include <gmock/gmock.h>

#include "formats/common/writing.h"
#include "formats/rawbitmap/raw_bitmap_format.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

constexpr auto kDecimal = TIERawBitmapDataFormat::DecimalText;
constexpr auto kHexadecimal = TIERawBitmapDataFormat::HexadecimalText;
constexpr auto kPlanar = TIERawBitmapPlanar::Planar;

struct Outcome {
    std::string Pixels;
    std::vector<int> Progress;
    bool Aborted = false;
};

Outcome Read(std::string_view data, TIEPixelFormat format, QSize size, const RawBitmapParams& layout) {
    TMemoryStream stream(ToBytes(AsBytes(data)));
    TIEBitmap bitmap(size.width(), size.height(), format);
    TIOParamsVals params;
    static_cast<RawBitmapParams&>(params) = layout;
    Outcome outcome;
    TIEProgressState progress;
    progress.OnProgress = [&](int percent) { outcome.Progress.push_back(percent); };
    RawBitmapReadImage(stream, bitmap, params, false, progress);
    for (int y = 0; y < size.height(); ++y) outcome.Pixels += AsChars(RowBytes(bitmap, y));
    outcome.Aborted = progress.Aborted();
    return outcome;
}

TEST(RawPixels, EveryLayoutFindsItsPlaceInTheBitmap) {
    const struct {
        std::string_view Data;
        TIEPixelFormat Format;
        QSize Size;
        RawBitmapParams Layout;
        std::string_view Expected;
    } cases[] = {
        {"rgbRGB", ie24RGB, {1, 2}, {}, "bgrBGR"},
        {"bgrBGR", ie24RGB, {2, 1}, {.BMPRAWBGR = true}, "bgrBGR"},
        {"--rgb.RGB", ie24RGB, {1, 2}, {.BMPRAWRowAlign = 32, .BMPRAWHeaderSize = 2}, "bgrBGR"},
        {"r.R.g.G.b.B.", ie24RGB, {1, 2}, {.BMPRAWPlanar = kPlanar, .BMPRAWRowAlign = 16}, "bgrBGR"},
        {"rRgGbB", ieRGB48, {1, 1}, {}, "rRgGbB"},
        {"bB12gG34rR56", ieRGB48, {2, 1}, {.BMPRAWBGR = true, .BMPRAWPlanar = kPlanar}, "rRgGbB563412"},
        {"cCmMyYkK", ieCMYK, {2, 1}, {.BMPRAWPlanar = kPlanar}, "cmykCMYK"},
        {"a.......b", ie8g, {1, 2}, {.BMPRAWPlanar = kPlanar, .BMPRAWRowAlign = 64}, "ab"},
        {"ab..cd", ie1g, {9, 2}, {.BMPRAWRowAlign = 32}, "abcd"},
        {"0 1 0 0 0 0 0 9", ie1g, {8, 1}, {.BMPRAWDataFormat = kDecimal}, "A"},
        {"x65.66;\n67", ie24RGB, {1, 1}, {.BMPRAWDataFormat = kDecimal}, "CBA"},
        {"4a4B, 6f6F", ie16g, {2, 1}, {.BMPRAWDataFormat = kHexadecimal}, "KJoo"},
        {"0.5,2", ie32f, {2, 1}, {.BMPRAWDataFormat = kDecimal}, {"\0\0\0\x3F\0\0\0\x40", 8}},
    };
    for (const auto& [data, format, size, layout, expected] : cases) {
        const Outcome outcome = Read(data, format, size, layout);
        EXPECT_EQ(outcome.Pixels, expected) << data;
        EXPECT_FALSE(outcome.Aborted) << data;
    }
}

TEST(RawPixels, PlanesAreTheStepsOfProgress) {
    EXPECT_THAT(Read("rgb", ie24RGB, {1, 1}, {.BMPRAWPlanar = kPlanar}).Progress, testing::ElementsAre(0, 33, 66, 100));
}

TEST(RawPixels, FailuresAreReported) {
    const Outcome cut = Read("a", ie8g, {2, 1}, {});
    EXPECT_TRUE(cut.Aborted);
    EXPECT_EQ(cut.Pixels, std::string("a\0", 2));
    EXPECT_TRUE(Read("abc", ieCIELab, {1, 1}, {}).Aborted);
    EXPECT_TRUE(Read("abc", ie8g, {1, 1}, {.BMPRAWRowAlign = 0}).Aborted);
    EXPECT_THROW(Read("1", ie32f, {1, 1}, {.BMPRAWDataFormat = kHexadecimal}), Exception);
}

}  // namespace
}  // namespace qm

#include "imageio/metafile/metafile.h"

#include <gmock/gmock.h>

#include "imageio/lumivex_io.h"
#include "imageio/sample_metafile.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

TEST(Metafile, IsRenderedAtTheSizeAskedFor) {
    TMemoryStream stream(HalfFilledWmf());
    const TMetafile metafile = TMetafile::Read(stream);
    const std::pair<QSize, QSize> cases[] = {{{-1, -1}, {400, 100}}, {{200, -1}, {200, 50}}, {{-1, 10}, {40, 10}},
                                             {{30, 70}, {30, 70}},   {{2, -1}, {2, 1}},      {{0, 5}, {0, 0}},
                                             {{16000, 4}, {8000, 2}}};
    for (const auto& [wanted, expected] : cases) {
        TLumivexIO io;
        io.LoadFromMetafile(metafile, wanted.width(), wanted.height());
        EXPECT_FALSE(io.Aborting);
        EXPECT_EQ(io.GetIEBitmap()->GetSize(), expected);
    }
}

TEST(Metafile, UntouchedPixelsAreTheBackgroundAndTransparentOnRequest) {
    TLumivexIO io;
    io.SetBackground(clTeal);
    const TIEBitmap& bitmap = *io.GetIEBitmap();
    for (const bool withAlpha : {true, false}) {
        TMemoryStream stream(HalfFilledWmf());
        io.LoadFromStreamMetafile(stream, 40, -1, withAlpha);
        EXPECT_EQ(ToColor(bitmap.GetPixelRGB(10, 5)), clWhite);
        EXPECT_EQ(ToColor(bitmap.GetPixelRGB(30, 5)), clTeal);
        EXPECT_EQ(bitmap.GetAlphaPixel(10, 5), 255);
        EXPECT_EQ(bitmap.GetAlphaPixel(30, 5), withAlpha ? 0 : 255);
    }
}

TEST(Metafile, PlayingFailsWhenTheTimeIsUp) {
    TMemoryStream stream(HalfFilledWmf());
    EXPECT_THROW(TMetafile::Read(stream).Render({40, 10}, clWhite, std::chrono::seconds(0)), CorruptInput);
}

TEST(Metafile, ParametersAreReadWithoutRendering) {
    TLumivexIO io;
    io.ReadParamsFromBuffer(HalfFilledWmf());
    EXPECT_EQ(io.Params.FileType, kFormatWmf);
    EXPECT_EQ(io.Params.Width, 400);
    EXPECT_TRUE(io.GetIEBitmap()->IsEmpty());
}

}  // namespace
}  // namespace qm

#include <gmock/gmock.h>

#include "imagecore/bitmap/bitmap_equality.h"
#include "imagecore/bitmap/dib_bitmap.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/dib/packed_dib.h"
#include "imagecore/dib/video_frame.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imagecore/processing/processing_fixtures.h"
#include "platform/clipboard.h"
#include "platform/io/byte_writer.h"

namespace qm::processing_test {
namespace {

using testing::ElementsAre;

Bytes Dib(int width, int height, int bitCount, std::uint32_t compression, const std::vector<TRGB>& table,
          const Bytes& pixels) {
    ByteWriter out;
    for (const int field : {40, width, height, 1 | bitCount << 16}) out.I32(field);
    out.U32(compression);
    out.Zeros(12);
    out.U32(table.size());
    out.Zeros(4);
    for (const TRGB color : table) out.Write(Bytes{color.B, color.G, color.R, 0});
    out.Write(pixels);
    return out.Take();
}

std::vector<TRGB> Read(const Bytes& dib) {
    TIEBitmap bitmap;
    EXPECT_NE(CopyDibToBitmap(dib, bitmap), 0);
    return ColorsOf(bitmap);
}

void Offer(const QString& format, ByteView data) {
    ClipboardContent content;
    content.AddData(format, data);
    ASSERT_TRUE(content.Publish());
}

TEST(DibReader, HonoursRowOrderAndTheTableOfOneBit) {
    const Bytes rows{0x80, 0, 0, 0, 0x00, 0, 0, 0};
    EXPECT_THAT(Read(Dib(1, 2, 1, 0, {kBlack, kWhite}, rows)), ElementsAre(kBlack, kWhite));
    EXPECT_THAT(Read(Dib(1, -2, 1, 0, {kBlack, kWhite}, rows)), ElementsAre(kWhite, kBlack));
    EXPECT_THAT(Read(Dib(1, 2, 1, 0, {kWhite, kBlack}, rows)), ElementsAre(kWhite, kBlack));
}

TEST(DibReader, DecodesNibbleRunsLiteralsAndSkips) {
    const Bytes runs{9, 0x12, 0, 0, /* literal */ 0, 3, 0x21, 0x20, /* skip */ 0, 2, 0, 1, 1, 0x10, 0, 1};
    EXPECT_THAT(Read(Dib(4, 3, 4, 2, {kBlack, kWhite, kRed}, runs)), ElementsAre(kBlack, kBlack, kBlack, kWhite,  //
                                                                                 kRed, kWhite, kRed, kBlack,      //
                                                                                 kWhite, kRed, kWhite, kRed));
}

TEST(DibReader, ReadsTheRarerVideoLayouts) {
    const auto yuv = [](int luma) { return IEYUVToRGB(luma, 90, 160); };
    const auto frame = [](std::string_view code, int width, int height, const Bytes& data) {
        return Read(Dib(width, height, 16, FourCC(code), {}, data));
    };
    EXPECT_THAT(frame("IYU1", 4, 1, {90, 50, 60, 160, 70, 80}), ElementsAre(yuv(50), yuv(60), yuv(70), yuv(80)));
    EXPECT_THAT(frame("IYU2", 1, 2, {90, 50, 160, 90, 60, 160}), ElementsAre(yuv(50), yuv(60)));
    EXPECT_THAT(frame("Y211", 5, 1, {50, 90, 60, 160}), ElementsAre(yuv(50), yuv(50), yuv(60), yuv(60), kBlack));
    EXPECT_THAT(frame("cyuv", 2, 2, {90, 50, 160, 60, 90, 70, 160, 80}),
                ElementsAre(yuv(70), yuv(80), yuv(50), yuv(60)));
    EXPECT_THAT(frame("I420", 3, 3, {50, 50, 50, 50, 50, 50, 50, 50, 50, 90, 160}), testing::Each(yuv(50)));
}

TEST(DibReader, RefusesWhatItCannotReadAndLeavesTheBitmapAlone) {
    const Bytes some(64, 1);
    const Bytes refused[] = {
        {},
        Dib(4, 4, 24, 0, {}, Bytes(47)),
        Dib(0x7FFFFFFF, 0x7FFFFFFF, 32, 0, {}, some),
        Dib(-4, 4, 24, 0, {}, some),
        Dib(4, 4, 7, 0, {kRed}, some),
        Dib(4, 4, 24, 1, {}, some),
        Dib(4, 4, 8, 1, {kRed}, {4, 0, 0, 0, 0, 9, 1}),
        Dib(60000, 60000, 8, 1, {kRed}, {0, 1}),
        Dib(4, 4, 16, FourCC("MJPG"), {}, some),
        Dib(40, 40, 16, FourCC("YUY2"), {}, some),
    };
    for (const Bytes& dib : refused) {
        TIEBitmap bitmap = RowOf({kRed});
        EXPECT_EQ(CopyDibToBitmap(dib, bitmap), 0) << &dib - refused;
        EXPECT_THAT(ColorsOf(bitmap), ElementsAre(kRed));
    }
}

TEST(DibWriter, WritesARectangleOfEveryFormat) {
    for (const TIEPixelFormat format : {ie1g, ie8p, ie8g, ie24RGB, ieRGB48, ie32RGB}) {
        const TIEBitmap bitmap = Noise(21, 9, format);
        const Bytes dib = _CopyBitmaptoDIBEx(bitmap, 3, 2, 0, 7, 96, 300);
        EXPECT_EQ(Load<int>(&dib[24]), 3779);
        EXPECT_EQ(Load<int>(&dib[28]), 11811);
        EXPECT_EQ(Read(dib), ColorsOf(CopyOfArea(bitmap, {3, 2, 21, 7}))) << int{format};
    }
}

TEST(DibWriter, GammaLiftsTheMiddleTones) {
    Bytes dib = _CopyBitmaptoDIBEx(RowOf({kBlack, GrayRGB(128), kWhite}), 0, 0, 0, 0, 96, 96);
    IEApplyGammaToDIB(dib, 2.2);
    TIEDibbitmap surface;
    ASSERT_EQ(IEPackedDibToDibBitmap(dib, surface), 24);
    EXPECT_THAT(std::vector(surface.Row<TRGB>(0), surface.Row<TRGB>(0) + 3), ElementsAre(kBlack, GrayRGB(186), kWhite));
}

TEST(ProcClipboard, PrivateFormatKeepsPixelFormatAndAlpha) {
    TIEBitmap original = Noise(13, 7, ieRGB48);
    original.SetAlphaPixel(2, 3, 77);
    TLumivexProc target;

    ASSERT_TRUE(TLumivexProc(original).CopyToClipboard(true));
    ASSERT_TRUE(target.PasteFromClipboard());
    EXPECT_TRUE(IEBitmapsEqual(*target.GetBitmap(), original));

    ASSERT_TRUE(TLumivexProc(original).CopyToClipboard(false));
    ASSERT_TRUE(target.PasteFromClipboard());
    EXPECT_EQ(target.GetBitmap()->GetPixelFormat(), ie24RGB);
    EXPECT_EQ(ColorsOf(*target.GetBitmap()), ColorsOf(original));
}

TEST(ProcClipboard, UnselectedPixelsAreTransparentOrBackground) {
    FakeView view(Flat(9, 9, clRed));
    view.Mask.SetPixel(3, 4, 1);
    view.Mask.SetPixel(5, 4, 1);
    TLumivexProc source;
    source.SetAttachedLumivex(&view);
    ASSERT_TRUE(source.CopySelectionToClipboard(true));

    TIEBitmap pasted;
    ASSERT_TRUE(TLumivexProc(pasted).PasteFromClipboard());
    EXPECT_THAT(ColorsOf(*pasted.GetAlphaChannel()), ElementsAre(kWhite, kBlack, kWhite));
    ASSERT_EQ(CopyBmpFileToBitmap(GetClipboardData("image/bmp").value(), pasted), 24);
    EXPECT_THAT(ColorsOf(pasted), ElementsAre(kRed, kWhite, kRed));

    view.Layers[0] = Noise(9, 9, ie8p);
    view.Layers[0].SetPaletteColor(7, kWhite);
    ASSERT_TRUE(source.CopySelectionToClipboard(false));
    ASSERT_TRUE(TLumivexProc(pasted).PasteFromClipboard());
    EXPECT_EQ(pasted.GetPixelRGB(2, 0), view.Layers[0].GetPixelRGB(5, 4));
    EXPECT_EQ(pasted.GetPixelRGB(1, 0), kWhite);
}

TEST(ProcClipboard, PastesAPlainPictureThatThisProgramCopied) {
    QImage picture(2, 1, QImage::Format_RGB888);
    picture.fill(Qt::red);
    picture.setPixelColor(1, 0, Qt::white);
    ASSERT_TRUE(SetClipboardPicture(picture));

    TIEBitmap pasted;
    ASSERT_TRUE(TLumivexProc(pasted).PasteFromClipboard());
    EXPECT_THAT(ColorsOf(pasted), ElementsAre(kRed, kWhite));
}

TEST(ProcClipboard, DamagedBlockChangesNothing) {
    TIEBitmap bitmap = Noise(8, 8);
    TLumivexProc proc(bitmap);
    proc.AutoUndo = true;
    for (const QString& format : {IERawClipboardFormat, QString("image/bmp")}) {
        ASSERT_TRUE(proc.CopyToClipboard());
        const Bytes whole = GetClipboardData(format).value();
        Offer(format, ByteView(whole).first(whole.size() - 5));
        EXPECT_FALSE(proc.PasteFromClipboard());
    }
    ASSERT_TRUE(SetClipboardText("no picture"));
    EXPECT_FALSE(TLumivexProc::CanPasteFromClipboard());
    EXPECT_FALSE(proc.PasteFromClipboard());
    EXPECT_TRUE(IEBitmapsEqual(bitmap, Noise(8, 8)));
    EXPECT_FALSE(proc.CanUndo());
}

}  // namespace
}  // namespace qm::processing_test

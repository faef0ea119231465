// What no file conversion reaches of PCX, DCX, Targa, anymaps and icons: streams, limits, resources and icon images.
#include <gmock/gmock.h>

#include <QImage>
#include <QTemporaryDir>

#include "formats/ico/icon_images.h"
#include "formats/pcx/dcx_format.h"
#include "formats/pxm/pxm_format.h"
#include "imagecore/bitmap/bitmap_equality.h"
#include "imageio/encoded_pictures.h"
#include "imageio/registry/format_detection.h"

namespace qm {
namespace {

using namespace std::string_literals;

TIEFileFormatId Detected(ByteView file) {
    TMemoryStream stream(ToBytes(file));
    return DetectStreamFormat(stream);
}

TEST(SmallFormats, AreToldByTheirContent) {
    for (const TIEFileFormatId id : {kFormatPcx, kFormatDcx, kFormatTga, kFormatPxm, kFormatIco, kFormatWbmp}) {
        EXPECT_EQ(Detected(Encoded(id)), id);
    }
    // A wireless bitmap is told by its rows, which end where the file does.
    Bytes wbmp = Encoded(kFormatWbmp);
    wbmp.push_back(0);
    EXPECT_EQ(Detected(wbmp), kFormatUnknown);
    wbmp.resize(wbmp.size() - 2);
    EXPECT_EQ(Detected(wbmp), kFormatUnknown);
    const std::string wmf = "\1\0\x09\0"s + std::string(14, '\0');
    EXPECT_EQ(Detected(AsBytes(std::string_view(wmf))), kFormatWmf);
    EXPECT_EQ(Detected(AsBytes(std::string_view("\xD7\xCD\xC6\x9A" + std::string(18, '\0') + wmf))), kFormatWmf);
    EXPECT_EQ(Detected(AsBytes(std::string_view("\1" + std::string(39, '\0') + " EMF"))), kFormatEmf);
}

TEST(SmallFormats, ASideBeyondSixteenBitsWritesNothing) {
    for (const TIEFileFormatId id : {kFormatPcx, kFormatDcx, kFormatTga}) {
        TIEBitmap picture(65536, 1, ie24RGB);
        TLumivexIO io(picture);
        TMemoryStream stream;
        io.SaveToStream(stream, id);
        EXPECT_TRUE(io.Aborting) << id;
        EXPECT_EQ(stream.GetSize(), 0) << id;
    }
}

TEST(Pcx, StreamHeadersKeepImagesAndTheirPalettesApart) {
    TIEBitmap picture;
    TLumivexIO io(picture);
    io.StreamHeaders = true;
    io.Params.SamplesPerPixel = 1;
    TMemoryStream stream;
    for (const int width : {5, 9}) {
        picture.Assign(SamplePicture(width, 4));
        io.SaveToStreamPCX(stream);
    }
    stream.SetPosition(0);
    for (const int width : {5, 9}) {
        io.LoadFromStream(stream);
        EXPECT_EQ(LargestDifference(picture, SamplePicture(width, 4)), 0);
    }

    TMemoryStream old(ToBytes(AsBytes(std::string_view("PCX\0"s + std::string(AsChars(Encoded(kFormatPcx)))))));
    io.LoadFromStream(old);
    EXPECT_EQ(LargestDifference(picture, SamplePicture()), 0);
    TMemoryStream bare(Encoded(kFormatPcx));
    io.LoadFromStream(bare);
    EXPECT_TRUE(io.Aborting);
}

TEST(Dcx, InsertsPagesAtTheNearestPlace) {
    const QTemporaryDir folder;
    const QString name = folder.filePath("pages.dcx");
    TMemoryStream stream;
    TLumivexIO io;
    TIEProgressState progress;
    for (const auto& [width, index] : {std::pair{2, 5}, {4, 9}, {1, -3}, {3, 2}}) {
        io.Params.DCXImageIndex = index;
        DcxInsertImage(stream, SamplePicture(width, 2), io.Params, progress);
    }
    for (int page = 0; page < 4; ++page) {
        io.Params.SetImageIndex(page);
        io.LoadFromBuffer(stream.Data());
        EXPECT_EQ(LargestDifference(*io.GetIEBitmap(), SamplePicture(page + 1, 2)), 0);
    }
    io.SaveToStreamDCX(stream);
    stream.SetPosition(0);
    EXPECT_EQ(DcxImageCount(stream), 1);
    io.SaveToFile(name);
    EXPECT_EQ(FileFrameCount(name), 1);

    TMemoryStream other(Encoded(kFormatBmp));
    DcxInsertImage(other, SamplePicture(), io.Params, progress);
    EXPECT_TRUE(progress.Aborted());
    EXPECT_EQ(other.Data(), Encoded(kFormatBmp));
}

TEST(Pxm, SixteenBitSamplesKeepTheirOrder) {
    const Bytes file = ToBytes(AsBytes("P6 1 1 65535\n\1\2\3\4\5\6"));
    TLumivexIO io;
    io.SetNativePixelFormat(true);
    io.LoadFromBuffer(file);
    EXPECT_EQ(io.GetIEBitmap()->GetRGB48Pixel(0, 0), (TRGB48{0x0102, 0x0304, 0x0506}));
    TMemoryStream written;
    TIEProgressState progress;
    PxmWriteImage(written, *io.GetIEBitmap(), io.Params, progress);
    EXPECT_EQ(written.Data(), file);
}

TEST(Icons, ResourcesHaveNoDirectory) {
    TIEBitmap picture(64, 64, ie1g);
    picture.SetAlphaPixel(1, 0, 0);
    picture.GetAlphaChannel()->Full = false;
    TLumivexIO io(picture);
    io.Params.ICOBitCounts[0] = 1;
    TMemoryStream file;
    io.SaveToStreamICO(file);
    Bytes resource = ToBytes(ByteView(file.Data()).subspan(22));

    io.Params.IsResource = true;
    io.LoadFromBuffer(resource, kFormatIco);
    ASSERT_EQ(picture.GetPixelFormat(), ie1g);
    EXPECT_FALSE(picture.Get1BitPixel(0, 0));
    EXPECT_TRUE(picture.Get1BitPixel(1, 0)) << "the background is white";
    EXPECT_EQ(picture.GetAlphaPixel(1, 0), 0);

    resource.insert(resource.begin(), {7, 0, 8, 0});
    io.LoadFromBuffer(resource, kFormatCur);
    EXPECT_EQ(QPoint(io.Params.CURXHotSpot, io.Params.CURYHotSpot), QPoint(7, 8));
    EXPECT_EQ(picture.GetSize(), QSize(64, 64));
}

TEST(Icons, APlatformIconBecomesAFileAndABitmap) {
    QImage icon(3, 2, QImage::Format_ARGB32);
    icon.fill(qRgba(10, 20, 30, 255));
    icon.setPixel(2, 0, qRgba(40, 50, 60, 70));
    TIEBitmap bitmap;
    IconToBitmap(icon, bitmap);
    EXPECT_EQ(bitmap.GetRGBPixel(2, 0), (TRGB{60, 50, 40}));
    EXPECT_EQ(bitmap.GetAlphaPixel(2, 0), 70);

    TMemoryStream file;
    ASSERT_TRUE(IconToIcoStreamSafe(file, icon));
    TLumivexIO io;
    io.LoadFromBuffer(file.Data());
    EXPECT_TRUE(IEBitmapsEqual(*io.GetIEBitmap(), bitmap));

    EXPECT_FALSE(IconToIcoStreamSafe(file, {}));
    IconToBitmap({}, bitmap);
    EXPECT_EQ(bitmap.GetSize(), icon.size());
    EXPECT_FALSE(bitmap.HasAlphaChannel());
}

}  // namespace
}  // namespace qm

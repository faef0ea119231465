// The I/O component: what it is attached to, how it finds a format, and what it does around a reader or writer.
#include <QDir>
#include <QTemporaryDir>

#include "imagecore/image_control.h"
#include "imagecore/picture_codec.h"
#include "imageio/encoded_pictures.h"
#include "imageio/io_dialogs.h"
#include "imageio/recording_view.h"
#include "imageio/registry/format_detection.h"
#include "platform/io/atomic_file.h"
#include "platform/text_encoding.h"

namespace qm {
namespace {

class Component : public testing::Test {
protected:
    Component() {
        io_.OnFinishWork = [this] { outcomes_.push_back(io_.Aborting ? "failed" : "done"); };
    }

    QString File(const QString& name, ByteView content) const {
        WriteFile(folder_.filePath(name), content);
        return folder_.filePath(name);
    }
    std::vector<std::string> TakeOutcomes() { return std::exchange(outcomes_, {}); }

    QTemporaryDir folder_;
    TIEBitmap bitmap_ = SamplePicture();
    TLumivexIO io_{bitmap_};
    std::vector<std::string> outcomes_;
};

const std::vector<std::string> kFailed{"failed"};

TEST_F(Component, LoadsIntoAViewAndOutlivesIt) {
    {
        RecordingView view;
        io_.SetAttachedLumivex(&view);
        io_.AttachBitmap(nullptr);
        io_.LoadFromBuffer(Encoded(kFormatPng, bitmap_, {150, 72}));
        EXPECT_EQ(LargestDifference(*view.GetIEBitmap(), bitmap_), 0);
        EXPECT_EQ(view.Dpi, QSize(150, 72));
        EXPECT_EQ(view.Updates, 1);
        EXPECT_EQ(io_.GetBackground(), clTeal);
    }
    EXPECT_TRUE(io_.OwnsBitmap());
    EXPECT_TRUE(io_.GetIEBitmap()->IsEmpty());
    EXPECT_EQ(io_.GetBackground(), clBlack);
}

TEST_F(Component, LoadsIntoAnImageControlUntilDetached) {
    TImage image;
    int changes = 0;
    image.OnChange = [&] { ++changes; };
    io_.SetAttachedTImage(&image);
    io_.LoadFromBuffer(Encoded(kFormatBmp));
    io_.SetAttachedTImage(nullptr);
    io_.LoadFromBuffer(Encoded(kFormatBmp, SamplePicture(5, 5)));
    EXPECT_EQ(image.Bitmap.GetSize(), QSize(37, 23));
    EXPECT_EQ(changes, 1);
}

TEST_F(Component, WithoutABitmapOnlyReportsTheEnd) {
    io_.AttachBitmap(nullptr);
    io_.SaveToFilePNG(folder_.filePath("a.png"));
    EXPECT_EQ(TakeOutcomes(), kFailed);
    EXPECT_TRUE(QDir(folder_.path()).isEmpty());
}

TEST_F(Component, LoadFromFileGoesByExtensionAndDetectByContent) {
    const QString misnamed = File("a.jpg", Encoded(kFormatPng));
    io_.LoadFromFile(misnamed);
    EXPECT_EQ(TakeOutcomes(), kFailed);
    io_.LoadFromFileDetect(misnamed);
    EXPECT_FALSE(io_.Aborting);
    EXPECT_EQ(io_.Params.FileType, kFormatPng);
    EXPECT_EQ(io_.Params.FileName, misnamed);
    io_.ReadParamsFromFile(misnamed);
    EXPECT_EQ(io_.Params.FileType, kFormatUnknown);
}

TEST_F(Component, WhatCannotBeLoadedFailsAndLeavesTheBitmap) {
    TMemoryStream text(ToBytes(AsBytes("no picture is in this text")));
    const std::function<void()> kLoads[] = {
        [&] { io_.LoadFromFile(""); },
        [&] { io_.LoadFromFile(File("a.unknown", Encoded(kFormatPng))); },
        [&] { io_.LoadFromFile(File("a.pdf", Encoded(kFormatPng))); },
        [&] { io_.LoadFromFileFormat(File("a.png", Encoded(kFormatPng)), 22); },
        [&] { io_.LoadFromStream(text); },
        [&] { io_.LoadFromStreamFormat(text, kFormatPostScript); },
        [&] { io_.LoadFromStreamFormat(text, kFormatLayers); },
        [&] { EXPECT_THROW(io_.LoadFromFile(folder_.filePath("missing.png")), EFOpenError); },
    };
    for (const auto& load : kLoads) {
        SCOPED_TRACE(&load - kLoads);
        io_.Aborting = false;
        load();
        EXPECT_EQ(TakeOutcomes(), kFailed);
        EXPECT_EQ(LargestDifference(bitmap_, SamplePicture()), 0);
    }
}

TEST_F(Component, AFailedSaveLeavesTheOldFile) {
    const Bytes old{1, 2, 3};
    io_.OnProgress = [this](int percent) { io_.Aborting = percent >= 30; };
    for (const char* name : {"a.png", "a.JPG", "a.bmp", "a.gif", "a.cur", "a.lyr", "a.unknown"}) {
        io_.Aborting = false;
        io_.SaveToFile(File(name, old));
        EXPECT_TRUE(io_.Aborting) << name;
        EXPECT_EQ(ReadFile(folder_.filePath(name)), old) << name;
    }
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden).size(), 7);

    TakeOutcomes();
    bitmap_.FreeImage();
    EXPECT_THROW(io_.SaveToFile(folder_.filePath("a.png")), EInvalidGraphic);
    EXPECT_EQ(TakeOutcomes(), kFailed);
    EXPECT_EQ(ReadFile(folder_.filePath("a.png")), old);
}

TEST_F(Component, PicturesFollowOneAnotherInAStream) {
    TMemoryStream stream;
    std::vector<std::pair<TIEFileFormatId, std::int64_t>> pictures;
    io_.StreamHeaders = true;
    for (const TIEFileFormatId id : {kFormatJpeg, kFormatPng, kFormatBmp, kFormatGif, kFormatJpeg}) {
        io_.SaveToStream(stream, id);
        pictures.emplace_back(id, stream.GetPosition());
    }
    EXPECT_TRUE(StartsWith(stream.Data(), {"JFIF\0\0\0\0", 8}));
    EXPECT_EQ(Load<std::uint32_t>(&stream.Data()[8]), pictures[0].second - 12);

    io_.StreamHeaders = false;
    stream.SetPosition(0);
    for (const auto& [id, end] : pictures) {
        io_.LoadFromStream(stream);
        EXPECT_FALSE(io_.Aborting);
        EXPECT_EQ(io_.Params.FileType, id);
        EXPECT_EQ(stream.GetPosition(), end) << id;
    }
}

// A set given the save options of another writes the file that the other writes, in every format that has options.
TEST_F(Component, TheSaveOptionsOfAnotherSetWriteItsFile) {
    const auto saved = [&](const TIOParamsVals& params, TIEFileFormatId id) {
        io_.Params.Assign(params);
        TMemoryStream stream;
        io_.SaveToStream(stream, id);
        EXPECT_FALSE(io_.Aborting);
        return stream.Take();
    };
    const std::pair<TIEFileFormatId, std::function<void(TIOParamsVals&)>> cases[] = {
        {kFormatPng, [](TIOParamsVals& p) { std::tie(p.BitsPerSample, p.SamplesPerPixel) = std::pair(8, 1); }},
        {kFormatTiff,
         [](TIOParamsVals& p) {
             p.TIFFCompression = TIETiffCompression::LZW;
             p.SetTIFFOrientation(6);
         }},
        {kFormatGif, [](TIOParamsVals& p) { p.GIFInterlaced = true; }},
        {kFormatJpeg,
         [](TIOParamsVals& p) {
             p.JPEGQuality = 33;
             p.JPEGProgressive = true;
             p.JPEGSubsampling = TIEJpegSubsampling::None;
         }},
        {kFormatJ2k, [](TIOParamsVals& p) { p.J2KRate = 0.25; }},
        {kFormatPcx, [](TIOParamsVals& p) { p.PCXCompression = TIEPcxCompression::Uncompressed; }},
        {kFormatBmp, [](TIOParamsVals& p) { p.BMPVersion = TIEBmpVersion::OS2v1; }},
        {kFormatPng,
         [](TIOParamsVals& p) {
             p.PNGInterlaced = true;
             p.PNGFilter = TIEPngFilter::Paeth;
         }},
        {kFormatTga, [](TIOParamsVals& p) { p.TGACompressed = !p.TGACompressed; }},
        {kFormatPostScript, [](TIOParamsVals& p) { p.PSCompression = TIEPsCompression::Jpeg; }},
        {kFormatPdf, [](TIOParamsVals& p) { p.PDFCompression = TIEPdfCompression::LZW; }},
    };
    for (const auto& [id, change] : cases) {
        SCOPED_TRACE(id);
        const TIOParamsVals defaults;
        TIOParamsVals source;
        change(source);
        TIOParamsVals copy;
        copy.AssignSaveOptions(source);
        const Bytes written = saved(source, id);
        EXPECT_TRUE(saved(copy, id) == written);
        EXPECT_FALSE(saved(defaults, id) == written);
    }
}

TEST_F(Component, ReadingParametersLeavesTheBitmap) {
    for (const TIEFileFormatId id : {kFormatJpeg, kFormatPng, kFormatBmp, kFormatGif}) {
        io_.Params.ResetDefaults();
        io_.ReadParamsFromBuffer(Encoded(id, SamplePicture(5, 4)));
        EXPECT_EQ(io_.Params.FileType, id);
        EXPECT_EQ(QSize(io_.Params.Width, io_.Params.Height), QSize(5, 4));
        EXPECT_EQ(LargestDifference(bitmap_, SamplePicture()), 0);
    }
}

TEST_F(Component, AutoAdjustDpiEvensOutTheResolution) {
    TIEBitmap fax = SamplePicture(100, 50);
    fax.SetAlphaPixel(0, 0, 7);
    io_.AutoAdjustDPI = true;
    for (const bool filtered : {false, true}) {
        io_.FilteredAdjustDPI = filtered;
        io_.LoadFromBuffer(Encoded(kFormatPng, fax, {300, 150}));
        EXPECT_LT(LargestDifference(bitmap_, SamplePicture(100, 100)), 6);
        EXPECT_EQ(io_.Params.GetDpiY(), 300);
        EXPECT_EQ(bitmap_.GetAlphaPixel(0, 1), 7);
        EXPECT_EQ(bitmap_.GetAlphaPixel(0, 2), 255);
    }
}

TEST_F(Component, ARegisteredFormatIsDetectedReadAndWritten) {
    constexpr TIEFileFormatId kId = 100;
    RegisterFileFormat({
        .FileType = kId,
        .Extensions = "ONE;TWO",
        .ReadFunction = [](TStream& stream, TIEBitmap& bitmap,
                           auto&&...) { bitmap.Allocate(stream.ReadBytes(2)[1], 1, ie8g); },
        .WriteFunction =
            [](TStream& stream, const TIEBitmap&, auto&&...) {
                stream.WriteBuffer(Bytes{'*', 9});
            },
        .TryFunction = [](TStream& stream, TIEFileFormatId) { return stream.ReadValue<char>() == '*'; },
    });
    io_.SaveToFile(folder_.filePath("a.two"));
    io_.LoadFromBuffer(ReadFile(folder_.filePath("a.two")));
    EXPECT_EQ(bitmap_.GetWidth(), 9);
    EXPECT_EQ(io_.Params.FileType, kId);

    TakeOutcomes();
    const QString cutShort = File("b.one", Bytes{'*'});
    io_.LoadFromFile(cutShort);
    EXPECT_THROW(io_.LoadFromFileFormat(cutShort, kId), TruncatedInput);
    EXPECT_THAT(TakeOutcomes(), testing::ElementsAre("failed", "failed"));
    UnregisterFileFormat(kId);
    EXPECT_EQ(DetectFileFormat(folder_.filePath("a.two"), false), kFormatUnknown);
}

TEST_F(Component, AFormatThatTookTheRawExtensionGetsTheCameraRawLoads) {
    UnregisterFileFormat(kFormatCameraRaw);
    RegisterFileFormat({
        .FileType = 100,
        .Extensions = "RAW",
        .ReadFunction = [](TStream& stream, TIEBitmap& bitmap,
                           auto&&...) { bitmap.Allocate(stream.ReadBytes(1)[0], 1, ie8g); },
    });
    io_.LoadFromFileRAW(File("a.nef", Bytes{5}));
    EXPECT_EQ(bitmap_.GetWidth(), 5);
    TMemoryStream stream(Bytes{6});
    io_.LoadFromStreamRAW(stream);
    EXPECT_EQ(bitmap_.GetWidth(), 6);
    EXPECT_THAT(TakeOutcomes(), testing::ElementsAre("done", "done"));
    RegisterBuiltInFormats();
}

TEST_F(Component, ThePictureCodecLeavesThePictureAsItIs) {
    bitmap_.SetPixelFormat(ie8g);
    TMemoryStream stream;
    PictureCodec::Instance().Write(stream, bitmap_, {.FormatId = kFormatJpeg, .SamplesPerPixel = 1});
    EXPECT_EQ(bitmap_.GetPixelFormat(), ie8g);
    EXPECT_THROW(PictureCodec::Instance().Write(stream, bitmap_, {.FormatId = kFormatCur}), EWriteError);

    TIEBitmap read;
    stream.SetPosition(0);
    EXPECT_TRUE(PictureCodec::Instance().Read(stream, read, {.NativePixelFormat = true}));
    EXPECT_EQ(read.GetPixelFormat(), ie8g);
    EXPECT_FALSE(PictureCodec::Instance().Read(stream, read, {}));
}

TEST_F(Component, TheParametersDialogGetsA24BitPictureUnlessItIsReplaced) {
    struct Dialogs final : IODialogs {
        ParamsDialogResult ShowParamsDialog(TLumivexIO& io, DialogPages) override {
            return {io.PrepareBitmap({ie24RGB})};
        }
        void ResetDefaultPrinter() override {}
        const QPaintDevice& GetDefaultPrinter() override { throw Exception("No printer"); }
        TCanvas& GetDefaultPrinterCanvas() override { throw Exception("No printer"); }
        bool ShowPrintDialog(TLumivexIO&, const PrintDialogRequest&) override { return false; }
    };
    IODialogs::Install(std::make_unique<Dialogs>());
    bitmap_.SetPixelFormat(ie8g);
    io_.OnDoPreviews = [](bool& handled) { handled = true; };
    EXPECT_TRUE(io_.DoPreviews({}));
    EXPECT_EQ(bitmap_.GetPixelFormat(), ie8g);
    io_.OnDoPreviews = nullptr;
    EXPECT_TRUE(io_.DoPreviews({}));
    IODialogs::Install(nullptr);
}

TEST_F(Component, ExportsSourceText) {
    constexpr TIEFileFormatId kId = 101;
    RegisterFileFormat(
        {.FileType = kId, .WriteFunction = [](TStream& out, auto&&...) { out.WriteBuffer(Bytes(19, 0xAB)); }});
    const auto exported = [&](SourceTextMode mode) {
        io_.SaveAsPascalConst(folder_.filePath("my-logo.png"), kId, mode);
        return DecodeText(ReadFile(io_.Params.FileName)).replace("\r\n", "|").toStdString();
    };
    const auto times = [](const char* item, int count) { return QString(item).repeated(count).toStdString(); };
    EXPECT_EQ(exported(SourceTextMode::PascalConstant),
              "const|  my_logo_png_Size = 19;|  my_logo_png : array [0..my_logo_png_Size-1] of byte = (|    " +
                  times("$AB,", 18) + "|    $AB);|");
    EXPECT_EQ(exported(SourceTextMode::HexBytes), "// Size=19|" + times("0xAB,", 15) + "|0xAB,0xAB,0xAB,0xAB|");
    EXPECT_EQ(exported(SourceTextMode::Base64), times("q6ur", 6) + "qw==|");
    UnregisterFileFormat(kId);

    bitmap_ = TIEBitmap(3, 1, ie24RGB);
    bitmap_.SetRGBPixel(1, 0, ToRGB(clGray));
    bitmap_.SetRGBPixel(2, 0, ToRGB(clWhite));
    EXPECT_EQ(exported(SourceTextMode::AsciiArt), "W+ |");
    bitmap_.SetPixelFormat(ie1g);
    EXPECT_EQ(exported(SourceTextMode::AsciiArt), "");
}

}  // namespace
}  // namespace qm

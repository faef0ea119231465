// The registry, content detection, and the start-up that installs them.
#include <gmock/gmock.h>

#include <QTemporaryDir>

#include "imageio/encoded_pictures.h"
#include "imageio/io_startup.h"
#include "imageio/registry/built_in_formats.h"
#include "imageio/registry/format_detection.h"
#include "platform/io/atomic_file.h"
#include "platform/scoped.h"

namespace qm {
namespace {

using namespace std::string_view_literals;

struct Registry : testing::Test {
    Registry() { LumivexIOInitialization(); }
};

TEST_F(Registry, FindsFormatsByExtension) {
    EXPECT_EQ(FindFormatByExtension(".JpG")->FileType, kFormatJpeg);
    EXPECT_EQ(FindFormatByExtension("..jpg"), nullptr);
    EXPECT_EQ(FindFormatByExtension(""), nullptr);
    EXPECT_EQ(FormatExtensionAt(kFormatCameraRaw, 12), "SR2");
    EXPECT_EQ(FormatExtensionAt(kFormatCameraRaw, 13), "");
    EXPECT_EQ(FormatExtensionCount(kFormatCameraRaw), 13);
    EXPECT_EQ(FormatExtensionCount(kFormatRawBitmap), 0);
    EXPECT_EQ(FindFormatById(kFormatAvi), nullptr);
}

TEST_F(Registry, DescribesTheFileLastRead) {
    TIOParamsVals params;
    EXPECT_EQ(DescribeFormat(params), "");
    params.FileType = kFormatGif;
    params.GIFInterlaced = true;
    EXPECT_EQ(DescribeFormat(params), "CompuServe Bitmap (GIF) Interlaced");
    params.FileType = kFormatTiff;
    params.TIFFCompression = TIETiffCompression::Unknown;
    EXPECT_EQ(DescribeFormat(params), "TIFF Bitmap (TIF)");
}

TEST_F(Registry, GifDependsOnItsHooks) {
    const Bytes file = Encoded(kFormatGif);
    {
        const ScopedValue<GifLzwDecodeHook> removed(IEGifLzwDecoder, nullptr);
        UpdateGifFormatCallbacks();
        EXPECT_FALSE(FindFormatById(kFormatGif)->ReadFunction);
        EXPECT_TRUE(FindFormatById(kFormatGif)->WriteFunction);
        TLumivexIO io;
        io.LoadFromBuffer(file);
        EXPECT_TRUE(io.Aborting);
    }
    UpdateGifFormatCallbacks();
    EXPECT_TRUE(FindFormatById(kFormatGif)->ReadFunction);
}

TEST_F(Registry, APlugInIsUnloadedAfterItsFormatIsGone) {
    RegisterFileFormat({.FileType = 100});
    std::optional<bool> wasRegistered;
    AddIOPlugin({100, [&] { wasRegistered = FindFormatById(100) != nullptr; }});
    LumivexIOFinalization();
    EXPECT_EQ(wasRegistered, false);
    EXPECT_TRUE(RegisteredFormats().empty());
}

TEST_F(Registry, DetectsSignaturesInStreamsThatAreLongEnough) {
    const struct {
        std::string_view Head;
        std::size_t Size;
        TIEFileFormatId Id;
    } kCases[] = {
        {"JFIF\0"sv, 13, kFormatJpeg}, {"JFIF\0"sv, 12, kFormatUnknown}, {"JFIFx", 13, kFormatUnknown},
        {"GIF", 14, kFormatGif},       {"PCX2\0"sv, 13, kFormatPcx},     {"PCX\0"sv, 5, kFormatPcx},
        {"\x0A\5", 129, kFormatPcx},   {"TIFF\0"sv, 13, kFormatTiff},    {"BM\xFF\xD8\xFF", 15, kFormatBmp},
        {"\x89PNG", 9, kFormatPng},    {"RIFF....AVI ", 12, kFormatAvi}, {"..\xFF\xD8\xFF", 9, kFormatJpeg},
    };
    for (const auto& [head, size, id] : kCases) {
        Bytes data = ToBytes(AsBytes(head));
        data.resize(size, '.');
        TMemoryStream stream(data);
        EXPECT_EQ(DetectStreamFormat(stream), id) << head;
        EXPECT_EQ(stream.GetPosition(), 0);
    }
}

TEST_F(Registry, RunsTheContentTestsInTheirTurnsAndThoseOfRegisteredFormatsBeforeCameraRaw) {
    for (const BuiltInFormat& format : BuiltInFormats()) {
        EXPECT_EQ(format.Recognise.Passes == nullptr, format.Recognise.Turn == 0)
            << "format " << format.Id << ": a content test needs its turn, and a turn its test";
    }
    std::vector<TIEFileFormatId> order;
    for (const ContentTestStep& step : ContentTestOrder()) order.push_back(step.Id);
    EXPECT_THAT(order, testing::ElementsAre(kFormatHdPhoto, kFormatTiff, kFormatPng, kFormatDicom, kFormatIco,
                                            kFormatCur, kFormatTga, kFormatPxm, kFormatJp2, kFormatJ2k, kFormatAvi,
                                            kFormatDcx, kFormatWmf, kFormatEmf, kFormatPsd, kFormatObjects,
                                            kFormatLayers, kFormatProject, kFormatJpeg, kFormatCameraRaw));
    EXPECT_GE(ContentTestOrder().back().Test.Turn, kTurnAfterRegisteredFormats);
    EXPECT_LT(ContentTestOrder().end()[-2].Test.Turn, kTurnAfterRegisteredFormats);

    RegisterFileFormat({.FileType = 100, .TryFunction = [](TStream&, TIEFileFormatId) { return true; }});
    TMemoryStream jpeg(Encoded(kFormatJpeg));
    EXPECT_EQ(DetectStreamFormat(jpeg), kFormatJpeg);
    TMemoryStream other(Bytes(20, '.'));
    EXPECT_EQ(DetectStreamFormat(other), 100);
}

TEST_F(Registry, WeighsTheExtensionOfAFile) {
    const QTemporaryDir folder;
    const auto detect = [&](const char* name, ByteView content, bool checkExtension) {
        WriteFile(folder.filePath(name), content);
        return DetectFileFormat(folder.filePath(name), checkExtension);
    };
    EXPECT_EQ(detect("a.jpg", Encoded(kFormatPng), false), kFormatPng);
    EXPECT_EQ(detect("a.jpg", Encoded(kFormatPng), true), kFormatUnknown);
    EXPECT_EQ(detect("a.PNG", Encoded(kFormatPng), true), kFormatPng);
    EXPECT_EQ(detect("a.nef", AsBytes("TIFF\0........"sv), true), kFormatCameraRaw);
    EXPECT_EQ(DetectFileFormat(folder.path(), false), kFormatUnknown);
}

TEST(Twain, ReleasesWhatTheSharedStateHolds) {
    const QTemporaryDir folder;
    const ScopedValue log(IETwainLogFileName, folder.filePath("log"));
    WriteFile(IETwainLogFileName, {});
    EXPECT_TRUE(TIETWainParams(true).UseFeeder);
    EXPECT_TRUE(ReadFile(IETwainLogFileName).empty());

    const QPointer<QObject> window = new QObject;
    TIETWainParams().Shared.ProxyWindow = window;
    EXPECT_TRUE(window.isNull());
    EXPECT_THAT(std::string(AsChars(ReadFile(IETwainLogFileName))),
                testing::HasSubstr("DestroyProxyWindow : destroyed"));
}

}  // namespace
}  // namespace qm

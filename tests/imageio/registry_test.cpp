// The registry, content detection, and the start-up that installs them.
#include <gmock/gmock.h>

#include <QTemporaryDir>

#include "imageio/encoded_pictures.h"
#include "imageio/io_startup.h"
#include "imageio/metafile/metafile_loading.h"
#include "imageio/registry/built_in_formats.h"
#include "imageio/registry/format_detection.h"
#include "imageio/sample_metafile.h"
#include "platform/io/atomic_file.h"
#include "platform/io/file_stream.h"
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

// The turn of a format's content test.
int TurnOf(TIEFileFormatId id) {
    return std::ranges::find(ContentTestOrder(), id, &ContentTestStep::Id)->Test.Turn;
}

TEST_F(Registry, RunsTheContentTestsInTheirTurnsAndThoseOfRegisteredFormatsBeforeCameraRaw) {
    for (const BuiltInFormat& format : BuiltInFormats()) {
        EXPECT_EQ(format.Recognise.Weighs == nullptr, format.Recognise.Turn == 0)
            << "format " << format.Id << ": a content test needs its turn, and a turn its test";
    }
    EXPECT_LT(TurnOf(kFormatHdPhoto), TurnOf(kFormatTiff));   // whose container it is
    EXPECT_EQ(ContentTestOrder().end()[-2].Id, kFormatJpeg);  // its search takes whatever has a start of image
    EXPECT_LT(TurnOf(kFormatJpeg), kTurnAfterRegisteredFormats);
    EXPECT_EQ(ContentTestOrder().back().Id, kFormatCameraRaw);
    EXPECT_GE(TurnOf(kFormatCameraRaw), kTurnAfterRegisteredFormats);

    RegisterFileFormat({.FileType = 100, .TryFunction = [](TStream&, TIEFileFormatId) { return true; }});
    TMemoryStream jpeg(Encoded(kFormatJpeg));
    EXPECT_EQ(DetectStreamFormat(jpeg), kFormatJpeg);
    TMemoryStream other(Bytes(20, '.'));
    EXPECT_EQ(DetectStreamFormat(other), 100);
}

// The prefix of a DICOM file behind `preamble`, and the first element of its meta group unless `metaGroup` is false.
Bytes DicomWith(std::string_view preamble, bool metaGroup = true) {
    Bytes file(128, 0);
    std::ranges::copy(preamble, file.begin());
    std::ranges::copy(metaGroup ? "DICM\2\0\x10\0UI"sv : "DICM"sv, std::back_inserter(file));
    file.resize(400, 0);
    return file;
}

// A Targa file whose identification of 10 bytes, as its first byte, reads as the maker's byte of PCX.
Bytes TargaOfLongIdentification() {
    TIEBitmap picture = SamplePicture();
    TLumivexIO io(picture);
    io.Params.TGAImageID = "012345678";  // and the byte 0 behind it
    TMemoryStream stream;
    io.SaveToStreamTGA(stream);
    return stream.Take();
}

// A wireless bitmap of 9 x 48 whose rows read as the size and depth of a Targa header behind type 9.
Bytes WirelessBitmapOfTargaHeader() {
    Bytes file{0, 0, 9, 48};
    file.resize(4 + 2 * 48, 0);
    file[12] = file[14] = 1;
    file[16] = 8;
    return file;
}

TEST_F(Registry, AStrongTestDecidesAloneAndWeakOnesKeepTheirOrder) {
    const struct {
        Bytes Data;
        std::vector<TIEFileFormatId> Candidates;
    } kCases[] = {
        {DicomWith("II*\0\x54\x18\x08\0"sv), {kFormatDicom}},
        {DicomWith("\x0A\x05"sv, false), {kFormatPcx, kFormatDicom}},    // without its meta group, the prefix is weak
        {ToBytes(AsBytes("II*\0\xFF\0\0\0........"sv)), {kFormatTiff}},  // the directory past the end is weak
        {TargaOfLongIdentification(), {kFormatPcx, kFormatTga}},
        {WirelessBitmapOfTargaHeader(), {kFormatWbmp}},
        {Encoded(kFormatWbmp), {kFormatWbmp}},
        {Encoded(kFormatHdPhoto), {kFormatHdPhoto}},
        {Bytes(20, '.'), {}},
    };
    for (const auto& [data, candidates] : kCases) {
        TMemoryStream stream(data);
        EXPECT_EQ(DetectStreamCandidates(stream), candidates);
        EXPECT_EQ(stream.GetPosition(), 0);
    }
}

TEST_F(Registry, AReaderHandsOnWhatIsNoFileOfItsFormat) {
    const TIEBitmap expected = [] {
        TLumivexIO io;
        io.LoadFromBuffer(TargaOfLongIdentification(), kFormatTga);
        return *io.GetIEBitmap();
    }();
    TLumivexIO io;
    io.LoadFromBuffer(TargaOfLongIdentification());
    EXPECT_FALSE(io.Aborting);
    EXPECT_EQ(io.Params.FileType, kFormatTga);
    EXPECT_EQ(LargestDifference(*io.GetIEBitmap(), expected), 0);

    const QTemporaryDir folder;
    WriteFile(folder.filePath("a.tga"), TargaOfLongIdentification());
    io.LoadFromFileDetect(folder.filePath("a.tga"));
    EXPECT_FALSE(io.Aborting);
    EXPECT_EQ(LargestDifference(*io.GetIEBitmap(), expected), 0);

    // The first refusal is told when no candidate reads the file, and a damaged file of a candidate's format ends
    // the load with its own.
    Bytes pcx(200, 0);
    pcx[0] = 10;
    pcx[2] = 7;  // no encoding of PCX, and no kind of Targa
    WriteFile(folder.filePath("b.tga"), pcx);
    io.LoadFromFileDetect(folder.filePath("b.tga"));
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(io.FailureReason(), "Not a PCX image");
    Bytes cut = TargaOfLongIdentification();
    cut.resize(cut.size() / 2);
    WriteFile(folder.filePath("c.dat"), cut);
    io.LoadFromFileDetect(folder.filePath("c.dat"));
    EXPECT_EQ(io.FailureReason(), kCutShort);
}

// The calls that a row names load or save its own format, as Params.FileType tells while the reader or writer runs.
TEST_F(Registry, EveryRowNamesItsOwnCalls) {
    const QTemporaryDir folder;
    const QString noPicture = folder.filePath("none");
    WriteFile(noPicture, Bytes(200, '.'));
    const QString metafile = folder.filePath("picture.wmf");
    WriteFile(metafile, HalfFilledWmf());
    for (const BuiltInFormat& format : BuiltInFormats()) {
        SCOPED_TRACE(format.FullName);
        const FormatCalls& calls = format.Calls;
        const bool reads = format.Read || format.Load;
        EXPECT_EQ(calls.LoadFile != nullptr, reads);
        EXPECT_EQ(calls.LoadStream != nullptr, reads);
        EXPECT_EQ(calls.SaveFile != nullptr, calls.SaveStream != nullptr);
        EXPECT_TRUE(!calls.SaveFile || format.Write || format.Save);
        // The metafile calls find the format in the file.
        const bool isMetafile = format.Load == LoadMetafile;
        const QString source = isMetafile ? metafile : noPicture;
        const TIEFileFormatId expected = isMetafile ? kFormatWmf : format.Id;
        // What the format's load or save left in the parameters: a call of another format leaves its own id.
        const auto typeAfter = [&](auto call, auto&& file) {
            TIEBitmap picture = SamplePicture();
            TLumivexIO io(picture);
            call(io, file);
            return io.Params.FileType;
        };
        if (calls.LoadFile) {
            EXPECT_EQ(typeAfter(calls.LoadFile, source), expected);
            EXPECT_EQ(typeAfter(calls.LoadStream, TFileStream(source)), expected);
        }
        if (calls.SaveFile) {
            EXPECT_EQ(typeAfter(calls.SaveFile, folder.filePath("saved")), format.Id);
            EXPECT_EQ(typeAfter(calls.SaveStream, TMemoryStream()), format.Id);
        }
    }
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
    // The extension's format among weaker candidates of the content, as the open dialog reads the parameters.
    EXPECT_EQ(detect("a.tga", TargaOfLongIdentification(), true), kFormatTga);
    EXPECT_EQ(detect("a.pcx", TargaOfLongIdentification(), false), kFormatPcx);
    TLumivexIO io;
    io.ReadParamsFromFile(folder.filePath("a.tga"));
    EXPECT_FALSE(io.Aborting);
    EXPECT_EQ(io.Params.FileType, kFormatTga);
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

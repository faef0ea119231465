// The camera RAW reader's contract, and the stages that need code tables which only a test can supply.
#include <gmock/gmock.h>

#include <future>
#include <random>

#include "formats/jpeg/jpeg_format.h"
#include "formats/tiff/bit_packing.h"
#include "metadata/tiff/directory_writer.h"
#include "platform/io/memory_stream.h"
#include "specialformats/cameraraw/camera_raw_format.h"
#include "specialformats/cameraraw/develop/stages.h"
#include "specialformats/cameraraw/load/loaders.h"

namespace qm::raw {
namespace {

using namespace std::string_view_literals;
using testing::ElementsAre;

// 40 x 30 samples of noise, in whatever coding the camera has.
Bytes TiffFile(const char* maker, const char* model, int compression = 1) {
    constexpr int kSensorOffset = 256;
    TTiffDirectory sensor;
    TiffAddLongTag(sensor, 256, 40);
    TiffAddLongTag(sensor, 257, 30);
    TiffAddShortTag(sensor, 259, compression);
    TiffAddLongTag(sensor, 273, kSensorOffset);
    TTiffDirectory main;
    TiffAddAsciiTag(main, 271, maker);
    TiffAddAsciiTag(main, 272, model);
    TiffAddDirectoryTag(main, 330, sensor);

    TiffDirectoryWriter writer(ByteOrder::Little, 0);
    writer.WriteHeader();
    writer.ContinueChain();
    writer.WriteDirectory(main);
    Bytes file = writer.Take();
    file.resize(kSensorOffset + 40 * 30 * 3 / 2);
    std::generate(file.begin() + kSensorOffset, file.end(), std::mt19937());
    return file;
}

using Records = std::vector<std::pair<int, Bytes>>;

Bytes Heap(const Records& records, ByteView data = {}) {
    ByteWriter heap;
    ByteWriter directory;
    heap.Write(data);
    directory.U16(records.size());
    for (const auto& [type, content] : records) {
        directory.U16(type);
        if (type & 0x4000) {
            directory.Field(content, 8);
            continue;
        }
        directory.U32(content.size());
        directory.U32(heap.Size());
        heap.Write(content);
    }
    directory.U32(heap.Size());
    heap.Write(directory.Data());
    return heap.Take();
}

Bytes Text(std::string_view text) {
    return ToBytes(AsBytes(text));
}

// Of a sensor of 16 x 8.
Bytes CiffFile(ByteView data, Records records = {}) {
    records.emplace_back(0x300A, Heap({{0x080A, Text("Canon\0Canon Test\0"sv)}, {0x1031, {0, 0, 16, 0, 8, 0}}}));
    records.emplace_back(0x1835, Bytes{9, 0, 0, 0});
    ByteWriter file;
    file.Field(AsBytes("II\x1A\0\0\0HEAPCCDR"sv), 26);
    file.Write(Heap(records, data));
    return file.Take();
}

struct Reading {
    bool Read(ByteView file, bool paramsOnly = false, const CodeTables& tables = BuiltInCodeTables()) {
        TMemoryStream stream(ToBytes(file));
        TIEProgressState progress;
        progress.OnProgress = [this](int percent) { Reports.push_back(percent); };
        try {
            CameraRawReadImage(stream, Bitmap, Params, paramsOnly, tables, progress);
        } catch (const Exception& error) {
            Message = error.Message();
        }
        return !progress.Aborted();
    }

    Bytes Pixels() const {
        Bytes pixels(Bitmap.RawSize());
        Bitmap.SaveRawToStream(pixels);
        return pixels;
    }

    TIEBitmap Bitmap{3, 2, ie24RGB};
    TIOParamsVals Params;
    std::vector<int> Reports;
    QString Message;
};

TEST(CameraRaw, RecognisesAFileAnywhereInAStreamAndLeavesThePosition) {
    for (const auto& [maker, known] : {std::pair{"NIKON", true}, {"Brelvana", false}}) {
        TMemoryStream stream;
        stream.WriteBuffer(AsBytes("prefix"));
        stream.WriteBuffer(TiffFile(maker, "D1"));
        stream.SetPosition(6);
        EXPECT_EQ(IsCameraRawStream(stream), known);
        EXPECT_EQ(stream.GetPosition(), 6);
    }
}

TEST(CameraRaw, ReportsItsStagesAndDescribesThePicture) {
    Reading reading;
    reading.Params.NativePixelFormat = reading.Params.RAWHalfSize = true;
    ASSERT_TRUE(reading.Read(TiffFile("NIKON TEST", "NIKON D1 ")));
    EXPECT_EQ(reading.Params.RAWCamera, "NIKON D1 ");
    EXPECT_EQ(reading.Params.ExifMake, "NIKON TEST");
    EXPECT_EQ(QSize(reading.Params.Width, reading.Params.OriginalHeight), QSize(38, 28));
    EXPECT_EQ(reading.Params.BitsPerSample, 16);
    EXPECT_EQ(reading.Bitmap.GetSize(), QSize(20, 15));
    EXPECT_TRUE(std::ranges::is_sorted(reading.Reports));
    EXPECT_THAT(std::vector(reading.Reports.end() - 5, reading.Reports.end()), ElementsAre(48, 70, 85, 90, 100));
}

TEST(CameraRaw, AParametersReadLeavesTheBitmapAlone) {
    Reading reading;
    reading.Params.RAWAutoAdjustColors = true;
    reading.Params.ExifThumbnail = std::make_unique<TIEBitmap>(4, 4, ie24RGB);
    reading.Params.ExifThumbnail->Fill(0xFFFFFF);
    reading.Bitmap.Fill(0);
    const Bytes before = reading.Pixels();
    ASSERT_TRUE(reading.Read(Bytes(62464), true));
    EXPECT_EQ(reading.Params.RAWCamera, "Kodak DC20 ");
    EXPECT_EQ(reading.Pixels(), before);
    EXPECT_THAT(reading.Reports, ElementsAre(100));
}

TEST(CameraRaw, TwoThreadsDecodeTwoFilesAtOnce) {
    const auto decode = [](const Bytes& file) {
        Reading reading;
        EXPECT_TRUE(reading.Read(file));
        return reading.Pixels();
    };
    const auto repeat = [&](const Bytes& file, const Bytes& expected) {
        for (int i = 0; i < 20; ++i) EXPECT_EQ(decode(file), expected);
    };
    const Bytes nikon = TiffFile("NIKON", "D1");
    const Bytes kodak = TiffFile("Kodak", "DCS460");
    const Bytes kodakAlone = decode(kodak);
    const std::future<void> other = std::async(std::launch::async, repeat, nikon, decode(nikon));
    repeat(kodak, kodakAlone);
}

TEST(CameraRaw, DamagedFilesFailWithTheBitmapUntouched) {
    std::mt19937 random;
    for (const Bytes& file : {TiffFile("NIKON", "D1"), TiffFile("Kodak", "ProBack", 65000), CiffFile({})}) {
        for (std::size_t i = 0; i < std::min<std::size_t>(file.size(), 200); ++i) {
            Reading reading;
            EXPECT_FALSE(reading.Read(ByteView(file).first(i * file.size() / 200)));
            Bytes damaged = file;
            damaged[i] = random();
            if (!reading.Read(damaged)) {
                EXPECT_EQ(reading.Bitmap.GetSize(), QSize(3, 2));
            }
        }
    }
}

TEST(CameraRaw, ACiffHeapGivesWhatExifWould) {
    Records crowded(256, {0x0001, {}});
    crowded.emplace_back(0x080B, Text("beyond the last record that counts"));
    Reading reading;
    ASSERT_TRUE(reading.Read(CiffFile({}, {{0x0805, Text("A lake")},
                                           {0x080B, Text("Firmware 1\0"sv)},
                                           {0x5810, {64, 1, 0, 0, 240}},
                                           {0x102A, {1, 0, 2, 0, 3, 0}},
                                           {0x102D, {4, 0}},
                                           {0x3004, Heap(crowded)}}),
                             true));
    const TIOParamsVals& params = reading.Params;
    EXPECT_THAT((std::array{params.ExifImageDescription, params.ExifMake, params.ExifModel, params.ExifSoftware}),
                ElementsAre("A lake", "Canon", "Canon Test", "Firmware 1"));
    EXPECT_EQ(QSize(params.ExifPixelXDimension, params.ExifPixelYDimension), QSize(320, 240));
    EXPECT_THAT(TiffReadTagArray(params.ExifMakerNote.GetEntries(), 4), ElementsAre(1, 2, 3));
    EXPECT_THAT(TiffReadTagArray(params.ExifMakerNote.GetEntries(), 1), ElementsAre(4));
}

TEST(CameraRaw, ACiffHeapThatHoldsItselfComesToAnEnd) {
    ByteWriter file;
    file.Text("II\x0E\0\0\0HEAPCCDR\x03\0"sv);
    for (int i = 0; i < 3; ++i) file.Text("\x0A\x30\x24\0\0\0\0\0\0\0"sv);
    file.U32(0);
    EXPECT_FALSE(Reading().Read(file.Data()));
}

TEST(CameraRaw, OnlyTheFirstFewEmbeddedJpegsAreMeasured) {
    const auto jpeg = [](int side) {
        TIEBitmap bitmap(side, side, ie24RGB);
        bitmap.Fill(0);
        TMemoryStream stream;
        TIOParamsVals params;
        TIEProgressState progress;
        JpegWriteImage(stream, bitmap, params, progress);
        return stream.Take();
    };
    Records records(100, {0x2007, jpeg(32)});
    records[3].second = jpeg(16);
    records.back().second = jpeg(8);
    Reading reading;
    ASSERT_TRUE(reading.Read(CiffFile({}, records), true));
    EXPECT_EQ(reading.Params.ExifThumbnail->GetSize(), QSize(16, 16));
}

// Every symbol below 128 is its own code of eight bits, and 255 has the code 128.
CodeTables PlainCanonTables() {
    Bytes table(16);
    table[7] = 129;
    for (int symbol = 0; symbol < 128; ++symbol) table.push_back(symbol);
    table.push_back(255);
    return {.Canon = {CanonTables{}, {}, {table, table}}};
}

// Two blocks. The first differs by +255 at 0, -2 at 3 and +1 at 5; the second takes the carry back.
Bytes CanonSensorData(bool lowBits) {
    Bytes data(540 - 26);
    if (lowBits) data.insert(data.begin(), 32, 0b11'10'01'00);
    if (lowBits) std::ranges::copy(Bytes{0xFF, 1}, data.end() - 2);
    tiff::BitWriter bits;
    for (const auto& [code, length] : {std::pair{0x08, 8},
                                       {255, 8},
                                       {0x22, 8},
                                       {0b01, 2},
                                       {128, 8},
                                       {0x01, 8},
                                       {1, 1},
                                       {0, 8},
                                       {0x08, 8},
                                       {0, 8},
                                       {0, 8}}) {
        bits.Put(code, length);
    }
    for (const std::uint8_t byte : bits.Take()) {
        data.push_back(byte);
        if (byte == 0xFF) data.push_back(0);
    }
    return data;
}

std::vector<int> Sites(RawContext& context, int row, int count) {
    std::vector<int> sites;
    for (int column = 0; column < count; ++column) sites.push_back(context.Site(row, column));
    return sites;
}

TEST(CanonCompressed, DecodesWithATableAndMeasuresTheMargin) {
    const Camera camera{
        .CanonTableNumber = 9, .FrameWidth = 16, .FrameHeight = 8, .VisibleWidth = 14, .VisibleHeight = 8};
    const CodeTables tables = PlainCanonTables();
    TIEProgressState progress;
    const Bytes plain = CiffFile(CanonSensorData(false));
    RawContext context(camera, false, plain, tables, progress);
    CanonCompressedLoadRaw(context);
    EXPECT_THAT(Sites(context, 0, 6), ElementsAre(767 << 4, 512 << 4, 767 << 4, 510 << 4, 767 << 4, 511 << 4));
    EXPECT_THAT(Sites(context, 4, 2), ElementsAre(512 << 4, 512 << 4));
    EXPECT_EQ(context.BlackLevel, 767 + 511 + 14 * 512);

    const Bytes deep = CiffFile(CanonSensorData(true));
    RawContext withLowBits(camera, false, deep, tables, progress);
    CanonCompressedLoadRaw(withLowBits);
    EXPECT_THAT(Sites(withLowBits, 0, 4), ElementsAre(767 << 4, (512 << 4) + 4, (767 << 4) + 8, (510 << 4) + 12));

    EXPECT_TRUE(Reading().Read(plain, false, tables));
    EXPECT_FALSE(Reading().Read(plain));
}

TEST(KodakDc40, DecodesLiteralsResidualsAndRuns) {
    CodeTables tables;  // two bits for every token
    const auto addTree = [&](std::array<int, 4> values) {
        for (const int value : values) tables.KodakTokens.push_back({2, value});
    };
    for (int kind = 0; kind <= 8; ++kind) addTree({0, 1, 8, 8});
    addTree({0, 1, 2, 3});
    for (int tree = 10; tree < 18; ++tree) addTree({0, 1, -1, 4});

    tiff::BitWriter bits;
    const auto tokens = [&](std::initializer_list<int> codes) {
        for (const int code : codes) bits.Put(code, 2);
    };
    for (int channel = 0; channel < 3; ++channel) bits.Put(16, 6);
    for (int cell = 0; cell < 4; ++cell) {  // green: literals of 100
        tokens({2});
        for (int i = 0; i < 4; ++i) bits.Put(12, 5);
    }
    tokens({0, 1, 3});           // red: a run of two cells, the left one with a step of 64
    tokens({1, 0, 0, 0, 2, 0});  // blue: a cell whose last value is 16 lower, then a run to the edge
    const Bytes file = bits.Take();

    const Camera camera{.ModelName = "DC40", .VisibleWidth = 8, .VisibleHeight = 4, .CfaPattern = 0x61616161};
    TIEProgressState progress;
    RawContext context(camera, false, file, tables, progress);
    KodakDc40LoadRaw(context);
    EXPECT_THAT(Sites(context, 0, 8), ElementsAre(1600, 1728, 1600, 1728, 1600, 1600, 1600, 1600));
    EXPECT_THAT(Sites(context, 3, 8), ElementsAre(1592, 1600, 1584, 1600, 1568, 1600, 1600, 1600));
}

TEST(FoveonCodes, ATreeThatNeverEndsIsRefused) {
    const Bytes file(7000);
    TIEProgressState progress;
    RawContext context({.VisibleWidth = 4, .VisibleHeight = 4}, false, file, BuiltInCodeTables(), progress);
    EXPECT_THAT([&] { FoveonX3LoadRaw(context); }, testing::ThrowsMessage<Exception>(": decoder table overflow"));
}

TEST(ColorConversion, CyanMagentaAndYellowBecomeRgbWithinTheWhiteLevel) {
    TIEProgressState progress;
    const Camera camera{.VisibleWidth = 2, .VisibleHeight = 1, .CmySensor = true, .WhiteLevel = 1000};
    RawContext context(camera, false, {}, BuiltInCodeTables(), progress);
    context.Pixels[0][0] = {400, 250, 450};
    context.Pixels[0][1] = {900, 800, 50};
    RawConvertColors(context);
    EXPECT_THAT(context.Pixels[0][0], ElementsAre(200, 300, 600, 350));
    EXPECT_THAT(context.Pixels[0][1], ElementsAre(1000, 0, 150, 505));
}

TEST(Interpolation, GradientsLessenTheFringeAtAnEdge) {
    // A step to the right or left bars the three directions on that side.
    const CodeTables withTerms{.GradientTerms = {{0, 0, 0, 2, 0, 0b00011100}, {0, 0, 0, -2, 0, 0b11000001}}};
    const auto besideEdge = [](const CodeTables& tables, bool bilinearOnly) {
        TIEProgressState progress;
        RawContext context({.VisibleWidth = 12, .VisibleHeight = 12}, false, {}, tables, progress);
        for (int i = 0; i < 144; ++i) context.Store(i / 12, i % 12, i % 12 < 6 ? 1000 : 5000);
        VngInterpolate(context, bilinearOnly);
        return context.Pixels[6][6];
    };
    const Pixel bilinear = besideEdge(withTerms, true);
    EXPECT_THAT(bilinear, ElementsAre(5000, 4000, 3000, 0));
    EXPECT_EQ(besideEdge(BuiltInCodeTables(), false), bilinear);
    EXPECT_THAT(besideEdge(withTerms, false), ElementsAre(5000, 5000, 4200, 0));
}

}  // namespace
}  // namespace qm::raw

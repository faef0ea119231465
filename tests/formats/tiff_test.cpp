// What the outside judges cannot reach: the coders' exact bits, chains of pages, streams, detection and damage.
#include <gmock/gmock.h>

#include <random>

#include "formats/tiff/ccitt.h"
#include "formats/tiff/exif_block.h"
#include "formats/tiff/pack_bits.h"
#include "formats/tiff/tiff_format.h"
#include "formats/tiff/tiff_lzw.h"
#include "imagecore/bitmap/carried_samples.h"
#include "metadata/tiff/directory_writer.h"
#include "metadata/tiff/tag_editor.h"
#include "platform/io/memory_stream.h"
#include "support/sample_pictures.h"

namespace qm {
namespace {

using namespace tiff;
using testing::ElementsAre;

// Blanks only set the codes apart.
Bytes Bits(std::string_view text) {
    BitWriter out;
    for (const char bit : text) {
        if (bit != ' ') out.Put(bit == '1', 1);
    }
    return out.Take();
}

Bytes FaxCoded(CcittCoding coding, int width, const std::vector<Bytes>& rows) {
    CcittEncoder encoder(coding, width);
    for (const Bytes& row : rows) encoder.EncodeRow(row.data());
    return encoder.Finish();
}

TEST(Ccitt, EachCodingFramesItsRows) {
    const std::string eol = "000000000001 ";
    const std::vector<Bytes> rows{{0x3F}, {0x1F}};
    EXPECT_EQ(FaxCoded(CcittCoding::Huffman, 8, rows), Bits("00110101 11 1110 00  00110101 10 1100"));
    EXPECT_EQ(FaxCoded(CcittCoding::Group3, 8, rows), Bits(eol + "00110101 11 1110" + eol + "00110101 10 1100"));
    EXPECT_EQ(FaxCoded(CcittCoding::Group3TwoD, 8, rows), Bits(eol + "1 00110101 11 1110" + eol + "0 1 011 1" + eol));
    EXPECT_EQ(FaxCoded(CcittCoding::Group4, 8, {{0xFF}}), Bits("1" + eol + eol));
    EXPECT_EQ(FaxCoded(CcittCoding::Huffman, 5200, {Bytes(650, 0xFF)}), Bits("000000011111 000000011111 11011 101010"));
}

TEST(Ccitt, DecodesWhatOurEncoderNeverWrites) {
    const auto decoded = [](CcittCoding coding, std::string_view bits) {
        const Bytes data = Bits(bits);
        CcittDecoder decoder(data, coding, 16);
        Bytes rows(4);
        decoder.DecodeRow(&rows[0]);
        decoder.DecodeRow(&rows[2]);
        return rows;
    };
    // Group 3 without EOLs, and a row that an EOL cuts short in black.
    EXPECT_THAT(decoded(CcittCoding::Group3, "1011 011 10011  0111 000000000001"), ElementsAre(0xF0, 0xFF, 0xC0, 0x00));
    // Uncompressed mode: 01, 1, 00000, then the exit behind one white pixel with black to follow. Then no more data.
    EXPECT_THAT(decoded(CcittCoding::Group4, "0000001111 01 1 000001 00000001 1 1"),
                ElementsAre(0x9F, 0x80, 0xFF, 0xFF));
}

TEST(TiffLzw, TellsAnEarlyEndFromDamage) {
    Bytes out(5, 9);
    EXPECT_TRUE(TiffLzwDecode(Bits("100000000 000000111 100000010 100000001"), out, 1));
    EXPECT_THAT(out, ElementsAre(7, 7, 7, 0, 0));
    EXPECT_FALSE(TiffLzwDecode(Bits("100000000 100000010"), out, 1));
    EXPECT_FALSE(TiffLzwDecode(Bits("100000000 000000111"), out, 1));
}

TEST(PackBits, RunsBeginAtFourBytesAndPacketsEndAt128) {
    Bytes packed;
    TiffPackBitsEncodeRow(Bytes{1, 1, 1, 2, 2, 2, 2, 3}, packed);
    TiffPackBitsEncodeRow(Bytes(130, 5), packed);
    EXPECT_THAT(packed, ElementsAre(2, 1, 1, 1, 0xFD, 2, 0, 3, 0x81, 5, 1, 5, 5));
}

// Pages are told apart by their widths.
int InsertPage(TStream& file, int index, int width) {
    TIOParamsVals params;
    params.SetImageIndex(index);
    TIEProgressState progress;
    const TIEBitmap page = SamplePicture(width, 3);
    file.SetPosition(0);
    return TiffWriteImage(file, &page, params, {.Insert = file.GetSize() > 0}, progress);
}

// 0 when nothing was read, and -1 on failure.
int PageWidth(TStream& file, int index) {
    TIOParamsVals params;
    params.SetImageIndex(index);
    TIEProgressState progress;
    TIEBitmap page;
    file.SetPosition(0);
    TiffReadImage(file, page, params, false, progress);
    return progress.Aborted() ? -1 : page.GetWidth();
}

TEST(TiffPages, AreInsertedAnywhereInALittleEndianFile) {
    TMemoryStream file;
    EXPECT_EQ(InsertPage(file, 0, 2), 1);
    EXPECT_EQ(InsertPage(file, 9, 4), 2);
    EXPECT_EQ(InsertPage(file, 0, 1), 3);
    EXPECT_EQ(InsertPage(file, 2, 3), 4);
    for (int index = 0; index < 4; ++index) EXPECT_EQ(PageWidth(file, index), index + 1);
    EXPECT_EQ(PageWidth(file, 4), 0);

    TMemoryStream bigEndian(Bytes{'M', 'M', 0, 42, 0, 0, 0, 0});
    EXPECT_EQ(InsertPage(bigEndian, 0, 1), 0);
    EXPECT_EQ(bigEndian.GetSize(), 8);
}

TEST(TiffPages, ALoopEndsTheChainAndAFirstDirectoryOutsideTheFileFails) {
    TMemoryStream sound;
    InsertPage(sound, 0, 1);
    InsertPage(sound, 1, 2);
    Bytes bytes = sound.Take();
    const auto linkOf = [&](std::uint32_t directory) {
        return &bytes[directory + 2 + kEntrySize * Load<std::uint16_t>(&bytes[directory])];
    };
    const auto first = Load<std::uint32_t>(&bytes[4]);
    Store<std::uint32_t>(linkOf(Load<std::uint32_t>(linkOf(first))), first);

    TMemoryStream looping(bytes);
    EXPECT_EQ(TiffImageCount(looping), 2);
    EXPECT_EQ(TIETIFFHandler::CreateFromStream(looping).GetPageCount(), 2);
    EXPECT_EQ(PageWidth(looping, 2), 0);
    EXPECT_EQ(InsertPage(looping, 9, 3), 3);
    EXPECT_EQ(PageWidth(looping, 2), 3);

    Store<std::uint32_t>(&bytes[4], 0xFFFFFFF0);
    TMemoryStream astray(bytes);
    EXPECT_EQ(PageWidth(astray, 0), -1);
}

Bytes FileOf(const TTiffDirectory& directory, ByteOrder order = ByteOrder::Little) {
    TiffDirectoryWriter writer(order, 0);
    writer.WriteHeader();
    writer.ContinueChain();
    writer.WriteDirectory(directory);
    return writer.Take();
}

TEST(TiffDetection, TellsTheFormatsOfTheContainerApart) {
    struct Case {
        std::vector<std::pair<int, int>> Tags;
        bool IsTiff, IsCamera, IsHdPhoto;
    };
    const Case cases[] = {
        {{{kImageWidth, 9}, {kImageLength, 9}}, true, false, false},
        {{{kImageWidth, 9}}, false, false, false},
        {{{kImageWidth, 9}, {kImageLength, 9}, {kPhotometric, 32803}}, true, true, false},
        {{{kImageWidth, 199}, {kImageLength, 9}, {kSubIfds, 8}, {kTiffEpStandardId, 1}}, true, true, false},
        {{{kImageWidth, 200}, {kImageLength, 9}, {kSubIfds, 8}, {kTiffEpStandardId, 1}}, true, false, false},
        {{{kDngVersion, 1}}, false, true, false},
        {{{48129, 1}, {48256, 1}, {48257, 1}, {48320, 1}, {48321, 1}}, false, false, true},
    };
    for (const Case& c : cases) {
        TTiffDirectory directory;
        for (const auto& [tag, value] : c.Tags) TiffAddShortTag(directory, tag, value);
        if (directory.Find(kDngVersion)) TiffAddBlockTag(directory, kDngVersion, TiffType::Byte, {1, 4, 0, 0});
        for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
            TMemoryStream file(FileOf(directory, order));
            EXPECT_EQ(IsTiffStream(file), c.IsTiff) << &c - cases;
            EXPECT_EQ(IsTiffCameraRaw(file), c.IsCamera) << &c - cases;
            EXPECT_EQ(IsHdPhotoStream(file), c.IsHdPhoto && order == ByteOrder::Little) << &c - cases;
            EXPECT_EQ(file.GetPosition(), 0);
        }
    }
}

TEST(CameraExif, IsFoundBehindOtherDataAndTakesTheNarrowerSmallPage) {
    for (const auto& [first, second, expected] :
         {std::array{401, 160, 160}, {80, 160, 80}, {80, 80, 0}, {401, 402, 0}}) {
        TMemoryStream pages;
        InsertPage(pages, 0, first);
        InsertPage(pages, 1, second);
        TMemoryStream file(Bytes(16, 'I'));
        file.SetPosition(16);
        file.WriteBuffer(pages.Data());
        file.SetPosition(0);
        ASSERT_EQ(IEFindTiffHeader(file), 16);

        file.SetPosition(16);
        TIOParamsVals params;
        IELoadExifFromRawStream(file, params);
        EXPECT_EQ(params.ExifThumbnail->GetWidth(), expected);
        EXPECT_EQ(file.GetPosition(), 16);
    }
}

TEST(ExifTags, GoIntoAFinishedFile) {
    TIOParamsVals params;
    params.ExifPresent = true;
    params.ExifMake = "Maker";
    params.SetExifFNumber(2.8);
    TMemoryStream file;
    InsertPage(file, 0, 5);
    file.SetPosition(0);
    ASSERT_TRUE(TiffWriteExifTags(file, file, 0, params));

    EXPECT_EQ(PageWidth(file, 0), 5);
    TIOParamsVals read;
    file.SetPosition(0);
    IELoadExifFromTiffStream(file, read);
    EXPECT_EQ(read.ExifMake, "Maker");
    EXPECT_EQ(read.ExifFNumber, 2.8);
    EXPECT_THAT(read.ExifTags, ElementsAre(33437));
}

// Samples whose low bits and inks memory cannot hold: each byte its own.
TIEBitmap DeepNoise(TIEPixelFormat format) {
    TIEBitmap deep(9, 5, format);
    std::mt19937 random(7);
    const std::size_t rowSize = static_cast<std::size_t>(deep.GetWidth()) * deep.GetBitCount() / 8;
    for (int y = 0; y < deep.GetHeight(); ++y) std::generate_n(deep.GetScanLine(y), rowSize, std::ref(random));
    return deep;
}

Bytes TiffOf(const TIEBitmap& bitmap, TIOParamsVals& params) {
    TMemoryStream file;
    TIEProgressState progress;
    TiffWriteImage(file, bitmap, params, progress);
    EXPECT_FALSE(progress.Aborted());
    return file.Data();
}

TIEBitmap BitmapOf(const Bytes& bytes, TIOParamsVals& params) {
    TMemoryStream file(bytes);
    TIEBitmap bitmap;
    TIEProgressState progress;
    TiffReadImage(file, bitmap, params, false, progress);
    EXPECT_FALSE(progress.Aborted());
    return bitmap;
}

// The samples kept from a load are written again over that very picture only: an edit of one pixel, or alpha given
// to a grey picture, writes the picture of memory.
TEST(TiffCarriedSamples, AreWrittenOverThePictureOfTheirLoadOnly) {
    const TIEPixelFormat formats[] = {ieCMYK, ieRGB48, ie16g};
    for (const TIEPixelFormat format : formats) {
        SCOPED_TRACE(format);
        TIOParamsVals deep;
        deep.SamplesPerPixel = format == ie16g ? 1 : format == ieCMYK ? 4 : 3;
        deep.BitsPerSample = format == ieCMYK ? 8 : 16;
        const TIEBitmap samples = DeepNoise(format);
        const Bytes original = TiffOf(samples, deep);

        TIOParamsVals loaded;
        TIEBitmap picture = BitmapOf(original, loaded);
        ASSERT_TRUE(loaded.Carried);
        TIOParamsVals native;
        native.NativePixelFormat = true;
        EXPECT_EQ(PictureFingerprint(BitmapOf(TiffOf(picture, loaded), native)), PictureFingerprint(samples));

        // Inks made colours and inks again move dark colours, so those are judged by the edited pixel alone.
        const TRGB edit{.B = 150, .G = 180, .R = 200};  // within the gamut of inks
        picture.SetRGBPixel(3, 2, edit);
        TIOParamsVals again;
        const TIEBitmap edited = BitmapOf(TiffOf(picture, loaded), again);
        if (format != ieCMYK) {
            EXPECT_EQ(LargestDifference(edited, picture), 0);
        }
        const TRGB shown = edited.GetPixelRGB(3, 2);
        EXPECT_LE(std::max({std::abs(shown.R - edit.R), std::abs(shown.G - edit.G), std::abs(shown.B - edit.B)}), 3);

        picture = BitmapOf(original, loaded);
        picture.SetAlphaPixel(4, 1, 0);
        TIOParamsVals transparent;
        const TIEBitmap withAlpha = BitmapOf(TiffOf(picture, loaded), transparent);
        ASSERT_TRUE(withAlpha.HasAlphaChannel());
        EXPECT_EQ(withAlpha.GetAlphaPixel(4, 1), 0);
        EXPECT_EQ(LargestDifference(withAlpha, picture), 0);
    }
}

TEST(TiffDamage, NeverCrashesTheReaderOrTheEditor) {
    std::mt19937 random;
    for (int option = 0; option <= static_cast<int>(TIETiffCompression::Zip); ++option) {
        TIOParamsVals params;
        params.TIFFCompression = static_cast<TIETiffCompression>(option);
        params.TIFFLzwEncoder = TiffLzwEncode;
        params.ExifPresent = true;
        if (option >= 1 && option <= 4) params.BitsPerSample = params.SamplesPerPixel = 1;
        TMemoryStream sound;
        TIEProgressState writing;
        TiffWriteImage(sound, SamplePicture(21, 9), params, writing);
        ASSERT_FALSE(writing.Aborted());

        for (int round = 0; round < 400; ++round) {
            Bytes bytes = sound.Data();
            for (int i = 0; i < 3; ++i) bytes[random() % bytes.size()] = random() % (round % 2 ? 256 : 9);
            TMemoryStream file(bytes);
            TIOParamsVals read;
            read.TIFFLzwDecoder = TiffLzwDecode;
            read.NativePixelFormat = round % 3 == 0;
            TIEBitmap bitmap;
            TIEProgressState reading;
            TiffReadImage(file, bitmap, read, false, reading);
            file.SetPosition(0);
            TIETIFFHandler::CreateFromStream(file).WriteStream(file);
        }
    }
}

}  // namespace
}  // namespace qm

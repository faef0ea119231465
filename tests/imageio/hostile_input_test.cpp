// Every built-in format against empty, truncated and corrupt files, a full stream, and every pixel format.
#include <gmock/gmock.h>

#include <cstring>
#include <random>

#include "imageio/encoded_pictures.h"
#include "imageio/registry/built_in_formats.h"

namespace qm {
namespace {

bool Loads(ByteView file, TIEFileFormatId id, TIEBitmap& bitmap, bool native = false) {
    TLumivexIO io(bitmap);
    io.Params.NativePixelFormat = native;
    TMemoryStream stream(ToBytes(file));
    try {
        io.LoadFromStreamFormat(stream, id);
    } catch (const Exception&) {
        EXPECT_TRUE(io.Aborting);
    }
    return !io.Aborting;
}

// A refused load leaves the bitmap as it was, or a picture of the size that it read, with the rows that it reached;
// one that succeeds leaves a picture that the file can describe, and parameters that describe it.
void ExpectALoadLeavesWhatItMust(ByteView file, TIEFileFormatId id, TIEBitmap& bitmap) {
    constexpr int kLargestPicture = 1 << 20;  // pixels that a damaged 9 x 7 file of any format can claim
    const TIEBitmap before = bitmap;
    TLumivexIO io(bitmap);
    TMemoryStream stream(ToBytes(file));
    try {
        io.LoadFromStreamFormat(stream, id);
    } catch (const Exception&) {
        EXPECT_TRUE(io.Aborting);
    }
    const QSize size = bitmap.GetSize();
    const bool isPlausible = !size.isEmpty() && std::int64_t{1} * size.width() * size.height() <= kLargestPicture;
    if (io.Aborting) {
        const bool isAsItWas = size == before.GetSize() && LargestDifference(bitmap, before) == 0;
        EXPECT_TRUE(isAsItWas || !size.isEmpty()) << size.width() << " x " << size.height();
        return;
    }
    EXPECT_TRUE(isPlausible) << size.width() << " x " << size.height();
    EXPECT_EQ(QSize(io.Params.Width, io.Params.Height), size);
}

class FullStream : public TMemoryStream {
public:
    std::size_t Write(ByteView data) override {
        return GetPosition() + data.size() > 40 ? 0 : TMemoryStream::Write(data);
    }
};

TEST(HostileInput, NoReaderAcceptsAnEmptyFileOrFallsOverADamagedOne) {
    std::mt19937 random;
    for (const BuiltInFormat& format : BuiltInFormats()) {
        SCOPED_TRACE(format.FullName);
        TIEBitmap bitmap;
        EXPECT_FALSE(Loads({}, format.Id, bitmap));
        const Bytes file = Encoded(format.Id, SamplePicture(9, 7));
        for (std::size_t i = 0; i < file.size(); i += 1 + i / 64) {
            SCOPED_TRACE(i);
            ExpectALoadLeavesWhatItMust(ByteView(file).first(i), format.Id, bitmap);
            Bytes damaged = file;
            damaged[i] = random();
            ExpectALoadLeavesWhatItMust(damaged, format.Id, bitmap);
        }
    }
}

TEST(HostileInput, ATruncatedFileFailsUnlessItsFormatShowsWhatThereIs) {
    for (const auto& [id, loads] : {std::pair{kFormatPng, false},
                                    {kFormatBmp, false},
                                    {kFormatPcx, false},
                                    {kFormatDcx, false},
                                    {kFormatPxm, false},
                                    {kFormatWbmp, false},
                                    {kFormatIco, false},
                                    {kFormatJp2, false},
                                    {kFormatJ2k, false},
                                    {kFormatPsd, false},
                                    {kFormatHdPhoto, false},
                                    {kFormatGif, false},
                                    {kFormatJpeg, true}}) {
        const Bytes file = Encoded(id);
        TIEBitmap bitmap;
        EXPECT_FALSE(Loads(ByteView(file).first(20), id, bitmap)) << id;
        EXPECT_EQ(Loads(ByteView(file).first(file.size() - 40), id, bitmap), loads) << id;
    }
}

// Grey words whose two bytes differ, so that a reader that takes the wrong one shows another picture.
TIEBitmap DeepGrayPicture(int width, int height) {
    TIEBitmap picture(width, height, ie16g);
    for (int y = 0; y < height; ++y) {
        auto* words = reinterpret_cast<std::uint16_t*>(picture.GetScanLine(y));
        for (int x = 0; x < width; ++x) {
            const int high = 255 - 20 * x - 9 * y;
            words[x] = static_cast<std::uint16_t>(high << 8 | (high ^ 0xA5));
        }
    }
    return picture;
}

// Empty when the format cannot be written.
Bytes EncodedAs(TIEFileFormatId id, const TIEBitmap& picture, int bitsPerSample, int samplesPerPixel) {
    TIEBitmap copy = picture;
    TLumivexIO io(copy);
    io.Params.BitsPerSample = bitsPerSample;
    io.Params.SamplesPerPixel = samplesPerPixel;
    TMemoryStream stream;
    io.SaveToStream(stream, id);
    return io.Aborting ? Bytes() : stream.Take();
}

bool AreSameRows(const TIEBitmap& a, int rowOfA, const TIEBitmap& b, int rowOfB) {
    for (int x = 0; x < a.GetWidth(); ++x) {
        if (a.GetPixelRGB(x, rowOfA) != b.GetPixelRGB(x, rowOfB)) return false;
    }
    return true;
}

// A file cut short must fail, and leave the picture that was there or the rows that it reached; or it shows the rows
// that it holds. GIF rows that were not reached keep one colour; JPEG is not compared, as a cut through a block
// leaves blocks of their neighbours' colour.
void ExpectEveryCutFailsOrShowsWhatItHolds(TIEFileFormatId id, ByteView file, bool native) {
    const TIEBitmap old = SamplePicture(5, 3);
    TIEBitmap whole;
    ASSERT_TRUE(Loads(file, id, whole, native)) << id;
    for (std::size_t size = 0; size < file.size(); ++size) {
        SCOPED_TRACE(size);
        TIEBitmap bitmap = old;
        const bool loads = Loads(file.first(size), id, bitmap, native);
        if (!loads && LargestDifference(bitmap, old) == 0) continue;
        ASSERT_EQ(bitmap.GetSize(), whole.GetSize()) << id;
        if (!loads || id == kFormatJpeg) continue;
        int y = 0;
        while (y < whole.GetHeight() && AreSameRows(bitmap, y, whole, y)) ++y;
        if (id != kFormatGif) {
            EXPECT_EQ(y, whole.GetHeight()) << id;
            continue;
        }
        for (int x = 1; y < whole.GetHeight() - 1 && x < whole.GetWidth(); ++x) {
            EXPECT_EQ(bitmap.GetPixelRGB(x, y + 1), bitmap.GetPixelRGB(0, whole.GetHeight() - 1)) << id;
        }
    }
}

TEST(HostileInput, AFileCutAtAnyByteFailsOrShowsOnlyWhatItHolds) {
    const TIEBitmap picture = SamplePicture(9, 7);
    for (const BuiltInFormat& format : BuiltInFormats()) {
        // colours, then a palette or grey, then two colours
        for (const auto& [bits, samples] : {std::pair{8, 3}, {8, 1}, {1, 1}}) {
            const Bytes file = EncodedAs(format.Id, picture, bits, samples);
            if (file.empty() || !format.Read) continue;
            SCOPED_TRACE(testing::Message() << format.FullName << ' ' << bits << 'x' << samples);
            ExpectEveryCutFailsOrShowsWhatItHolds(format.Id, file, false);
        }
    }
    const TIEBitmap deep = DeepGrayPicture(9, 7);
    for (const TIEFileFormatId id : {kFormatPng, kFormatTiff}) {
        const Bytes file = EncodedAs(id, deep, 16, 1);
        ASSERT_FALSE(file.empty()) << id;
        TIEBitmap whole;
        ASSERT_TRUE(Loads(file, id, whole, true)) << id;
        ASSERT_EQ(whole.GetPixelFormat(), ie16g) << id;
        for (int y = 0; y < deep.GetHeight(); ++y) {
            EXPECT_EQ(std::memcmp(whole.GetScanLine(y), deep.GetScanLine(y), 2 * deep.GetWidth()), 0) << id;
        }
        ExpectEveryCutFailsOrShowsWhatItHolds(id, file, true);
    }
}

TEST(HostileInput, ABitmapFileWithoutPixelsDoesNotPassForThePictureBeforeIt) {
    Bytes file = Encoded(kFormatBmp);
    file[18] = 0;  // the width
    TIEBitmap bitmap = SamplePicture();
    EXPECT_FALSE(Loads(file, kFormatBmp, bitmap));
}

TEST(HostileInput, ASmallAnimationCannotClaimScreenAfterScreen) {
    using namespace std::string_literals;
    std::string file = "GIF89a\1\0\1\0\0\0\0"s;
    for (int i = 0; i < 20; ++i) file += ",\0\0\0\0\0\x10\0\x10\0\2\0"s;  // 4096 x 4096, and no data
    TLumivexIO io;
    io.Params.SetImageIndex(19);
    io.LoadFromBuffer(AsBytes(file));
    EXPECT_EQ(io.Params.ImageCount, 20);
    EXPECT_TRUE(io.Aborting);
}

TEST(HostileInput, ASmallFileCannotClaimAHugePicture) {
    const auto expectRefused = [](TIEFileFormatId id, const Bytes& file) {
        TIEBitmap bitmap;
        EXPECT_FALSE(Loads(file, id, bitmap)) << id;
        EXPECT_TRUE(bitmap.IsEmpty()) << id;
    };
    Bytes file = Encoded(kFormatBmp);
    file[19] = file[23] = 0xF0;
    expectRefused(kFormatBmp, file);

    file = Encoded(kFormatJpeg);
    const std::size_t frame = AsChars(file).find("\xFF\xC0");
    file[frame + 5] = file[frame + 7] = 0xF0;
    expectRefused(kFormatJpeg, file);

    file = Encoded(kFormatJp2);
    const std::size_t size = AsChars(file).find("\xFF\x51");
    file[size + 8] = file[size + 12] = 0x0E;  // 16,000 tiles, each as large as the true picture
    expectRefused(kFormatJp2, file);

    file = Encoded(kFormatPsd);
    file[16] = file[20] = 0xF0;
    expectRefused(kFormatPsd, file);

    file = Encoded(kFormatGif);
    constexpr std::size_t kDescriptor = 13 + 768 + 8;
    file[kDescriptor + 6] = file[kDescriptor + 8] = 0xF0;
    expectRefused(kFormatGif, file);
}

TEST(Writers, NoneReportsSuccessOnAFullStream) {
    for (const BuiltInFormat& format : BuiltInFormats()) {
        TIEBitmap picture = SamplePicture();
        TLumivexIO io(picture);
        FullStream stream;
        try {
            io.SaveToStream(stream, format.Id);
        } catch (const Exception&) {
            // Aborting is set either way.
        }
        EXPECT_TRUE(io.Aborting) << format.FullName;
    }
}

TEST(Writers, ConvertEveryPixelFormat) {
    for (const TIEFileFormatId id : {kFormatTiff, kFormatPng, kFormatBmp, kFormatGif}) {
        for (int format = ie1g; format <= ie32RGB; ++format) {
            for (const int samples : {1, 3}) {
                TIEBitmap picture = SamplePicture(13, 7);
                picture.SetPixelFormat(static_cast<TIEPixelFormat>(format));
                TLumivexIO io(picture);
                io.Params.SamplesPerPixel = samples;
                TMemoryStream stream;
                io.SaveToStream(stream, id);
                TIEBitmap read;
                ASSERT_TRUE(Loads(stream.Data(), id, read));
                EXPECT_EQ(picture.GetPixelFormat(), format);
                EXPECT_LE(LargestDifference(read, picture), 1) << id << ' ' << format << ' ' << samples;
            }
        }
    }
}

}  // namespace
}  // namespace qm

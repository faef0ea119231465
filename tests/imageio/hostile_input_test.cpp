// Every built-in format against empty, truncated and corrupt files, a full stream, and every pixel format.
#include <gmock/gmock.h>

#include <random>

#include "imageio/encoded_pictures.h"
#include "imageio/registry/built_in_formats.h"

namespace qm {
namespace {

bool Loads(ByteView file, TIEFileFormatId id, TIEBitmap& bitmap) {
    TLumivexIO io(bitmap);
    TMemoryStream stream(ToBytes(file));
    try {
        io.LoadFromStreamFormat(stream, id);
    } catch (const Exception&) {
        EXPECT_TRUE(io.Aborting);
    }
    return !io.Aborting;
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
            Loads(ByteView(file).first(i), format.Id, bitmap);
            Bytes damaged = file;
            damaged[i] = random();
            Loads(damaged, format.Id, bitmap);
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
                                    {kFormatJpeg, true},
                                    {kFormatGif, true}}) {
        const Bytes file = Encoded(id);
        TIEBitmap bitmap;
        EXPECT_FALSE(Loads(ByteView(file).first(20), id, bitmap)) << id;
        EXPECT_EQ(Loads(ByteView(file).first(file.size() - 40), id, bitmap), loads) << id;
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

// The frames of a GIF file one by one; tests/interop/test_gif.py judges the pictures.
#include <gmock/gmock.h>

#include <QTemporaryDir>

#include "formats/gif/gif_format.h"
#include "formats/gif/gif_lzw.h"
#include "imagecore/bitmap/bitmap.h"
#include "platform/io/atomic_file.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

// Frames of one pixel, whose index and delay are the frame's number.
Bytes ThreeFrames() {
    using namespace std::string_view_literals;
    TMemoryStream file;
    file.WriteBuffer(AsBytes("GIF87a\1\0\1\0\x81\0\0AAABBBCCCDDD"sv));
    for (std::uint8_t frame = 0; frame < 3; ++frame) {
        file.WriteBuffer(Bytes{'!', 0xF9, 4, 0, frame, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0});
        GifLzwEncode(file, {1, 1}, false, Bytes{frame}, 2);
    }
    file.WriteBuffer(AsBytes("!\xFE\2hi\0;"sv));
    return file.Take();
}

TEST(Gif, DeletesAFrameWithItsControlBlock) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("a.gif");
    WriteFile(path, ThreeFrames());
    EXPECT_EQ(GifDeleteFrame(path, 1, false), 2);
    EXPECT_EQ(GifFrameCountOfFile(path), 3);
    EXPECT_EQ(GifDeleteFrame(path, 1, true), 2);
    EXPECT_EQ(GifFrameCountOfFile(folder.filePath("missing.gif")), 0);

    TFileStream file(path);
    TIEBitmap bitmap;
    TIOParamsVals params;
    TIEProgressState progress;
    params.GIFLzwDecoder = GifLzwDecode;
    params.SetImageIndex(1);
    GifReadImage(file, bitmap, params, false, progress);
    EXPECT_EQ(bitmap.GetPixelRGB(0, 0).R, 'C');
    EXPECT_EQ(params.GIFDelayTime, 2);
    EXPECT_EQ(params.ImageCount, 2);
    EXPECT_EQ(params.GIFVersion, "GIF89a");
    EXPECT_EQ(params.GIFComments, QStringList{"hi"});
}

TEST(GifLzw, CorruptDataLeavesTheStreamWhereItWas) {
    const Bytes kCases[] = {
        {1, 1, 0x44, 0},           // a code size below 2
        {2, 2, 0xC4, 0x01, 0},     // clear, 0, and a code beyond the next free one
        {2, 3, 0x2C, 0x00, 0, 0},  // clear and end, with data to spare
    };
    for (const Bytes& data : kCases) {
        TMemoryStream stream(data);
        Bytes pixels(4);
        GifLzwDecode(stream, {2, 2}, false, pixels);
        EXPECT_EQ(stream.GetPosition(), 0);
    }
}

}  // namespace
}  // namespace qm

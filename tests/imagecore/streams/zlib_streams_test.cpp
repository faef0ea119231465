#include "imagecore/streams/zlib_streams.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "imagecore/streams/simple_streams.h"
#include "imagecore/streams/stream_routines.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

using testing::ThrowsMessage;

Bytes Noise(std::size_t size) {
    Bytes data(size);
    std::ranges::generate(data, std::minstd_rand());
    return data;
}

void WritePacked(TStream& target, ByteView data, TZCompressionLevel level = zcDefault) {
    TZCompressionStream deflater(target, level);
    deflater.WriteBuffer(data);
    deflater.Finish();
}

TEST(CompressionStream, WritesWholeBlocksAndMindsItsOwnPosition) {
    const Bytes data = Noise(200'000);
    TMemoryStream target;
    int blocks = 0;
    {
        TZCompressionStream deflater(target);
        deflater.OnProgress = [&] { EXPECT_EQ(target.GetSize(), ++blocks * 65'536); };
        deflater.WriteBuffer(ByteView(data).first(100'000));
        target.SetPosition(3);
        deflater.WriteBuffer(ByteView(data).subspan(100'000));
        EXPECT_EQ(deflater.GetPosition(), 200'000);
        EXPECT_THROW(deflater.ReadBytes(1), EZCompressionError);
    }
    EXPECT_GE(blocks, 2);
    EXPECT_EQ(ZDecompressBuffer(target.Data()), data);
    EXPECT_EQ(ZDecompressBuffer(target.Data(), SIZE_MAX), data);
}

TEST(CompressionStream, FinishReportsAFailedWrite) {
    TIEMemStream full({});
    EXPECT_THROW(WritePacked(full, Noise(10)), EWriteError);
    EXPECT_THROW(WritePacked(full, Noise(200'000)), EWriteError);
}

// These sizes move the end mark and the checksum across the edge of the 64 KB input block.
TEST(DecompressionStream, LeavesTheSourceJustBehindItsData) {
    for (std::size_t size = 65'510; size < 65'540; ++size) {
        const Bytes data = Noise(size);
        TMemoryStream file;
        WritePacked(file, data, zcNone);
        file.WriteBuffer(AsBytes("next"));
        file.SetPosition(0);

        TMemoryStream copy;
        TZDecompressionStream inflater(file);
        IEStreamCopy(copy, inflater, std::ssize(data));
        EXPECT_EQ(copy.Data(), data);
        EXPECT_EQ(AsChars(file.ReadToEnd()), "next") << size;
    }
}

TEST(DecompressionStream, SeeksForwardAndBackToItsOwnStart) {
    const Bytes data = Noise(30'000);
    TMemoryStream file;
    file.WriteBuffer(AsBytes("header"));
    WritePacked(file, data);
    file.SetPosition(6);

    TZDecompressionStream inflater(file);
    EXPECT_EQ(inflater.GetSize(), 30'000);
    EXPECT_EQ(inflater.Seek(1000, SeekOrigin::Current), 1000);
    EXPECT_EQ(inflater.Seek(20'000, SeekOrigin::Begin), 20'000);
    EXPECT_EQ(inflater.ReadValue<std::uint8_t>(), data[20'000]);
    EXPECT_THAT([&] { inflater.SetPosition(500); }, ThrowsMessage<EZDecompressionError>("Invalid ZStream operation!"));
    EXPECT_THROW(inflater.SetPosition(30'001), TruncatedInput);
    inflater.SetPosition(0);
    EXPECT_EQ(inflater.ReadToEnd(), data);
}

TEST(DecompressionStream, BadDataEndsInItsMessage) {
    const std::pair<Bytes, const char*> cases[] = {
        {{0x78, 0xBB, 0, 0, 0, 1, 3, 0}, "need dictionary"},
        {{0x78, 0x9C, 0xFF, 0xFF}, "data error"},
        {{0x78, 0x9C, 0x4B, 0x04}, "buffer error"},
        {{}, "buffer error"},
    };
    for (const auto& bad : cases) {
        EXPECT_THAT([&] { ZDecompressBuffer(bad.first); }, ThrowsMessage<EZDecompressionError>(bad.second));
    }

    TMemoryStream cut;
    WritePacked(cut, Noise(1000), zcNone);
    cut.SetSize(507);
    cut.SetPosition(0);
    EXPECT_EQ(TZDecompressionStream(cut).ReadToEnd(), Noise(500));
}

}  // namespace
}  // namespace qm

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <numeric>

#include "imagecore/library/settings.h"
#include "imagecore/streams/buffered_read_stream.h"
#include "imagecore/streams/file_names.h"
#include "imagecore/streams/hash_stream.h"
#include "imagecore/streams/simple_streams.h"
#include "imagecore/streams/stream_routines.h"
#include "imagecore/streams/temporary_file_stream.h"
#include "imagecore/streams/wide_file_stream.h"
#include "platform/io/memory_stream.h"
#include "platform/scoped.h"

namespace qm {
namespace {

using testing::ElementsAre;

Bytes Counting(std::size_t size) {
    Bytes data(size);
    std::iota(data.begin(), data.end(), 0);
    return data;
}

TEST(StreamRoutines, StringFieldsAndLines) {
    TMemoryStream stream;
    IEStreamWriteString(stream, "abc");
    EXPECT_THAT(stream.Data(), ElementsAre(3, 0, 0, 0, 'a', 'b', 'c'));
    IEStreamWriteString(stream, "Grüße 日本");
    IEStreamWriteLine(stream, "xyz");
    stream.SetPosition(0);
    EXPECT_EQ(IEStreamReadString(stream), "abc");
    EXPECT_EQ(IEStreamReadString(stream), "Grüße 日本");
    EXPECT_EQ(AsChars(stream.ReadToEnd()), "xyz\r\n");

    TMemoryStream boasting(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 'a'});
    EXPECT_THROW(IEStreamReadString(boasting), TruncatedInput);
}

TEST(StreamRoutines, CopyStopsAtTheEndAndZeroMeansAll) {
    TMemoryStream source(Counting(400'000));
    TMemoryStream copy;
    source.SetPosition(399'700);
    EXPECT_EQ(IEStreamCopy(copy, source, 1000), 300);
    EXPECT_EQ(IEStreamCopy(copy, source, 1000), 0);
    copy.Clear();
    EXPECT_EQ(IEStreamCopy(copy, source, 0), 400'000);
    EXPECT_EQ(copy.Data(), source.Data());
}

TEST(StreamRoutines, AShortWriteSticksInTheFlag) {
    const Bytes data = Counting(4);
    TIEMemStream readOnly(data);
    TNulStream sink;
    bool failed = false;
    IEStreamWriteChecked(sink, failed, data);
    EXPECT_FALSE(failed);
    IEStreamWriteChecked(readOnly, failed, data);
    IEStreamWriteChecked(sink, failed, data);
    EXPECT_TRUE(failed);
}

TEST(NulStream, SizeIsTheHighestPositionReached) {
    TNulStream stream;
    stream.WriteBuffer(Bytes(10));
    stream.SetPosition(4);
    stream.WriteBuffer(Bytes(2));
    EXPECT_EQ(stream.GetPosition(), 6);
    EXPECT_EQ(stream.GetSize(), 10);
    EXPECT_EQ(stream.Seek(3, SeekOrigin::End), 7);
    stream.SetPosition(50);
    EXPECT_EQ(stream.GetSize(), 50);
}

TEST(BufferedReadStream, ReadsAndSeeksAcrossItsBuffer) {
    const Bytes data = Counting(20);
    TIEMemStream source(data);
    TIEBufferedReadStream stream(source, 8);
    EXPECT_EQ(stream.ReadBytes(15), Counting(15));
    EXPECT_FALSE(stream.EndReached());
    Bytes tail(10);
    EXPECT_EQ(stream.Read(tail), 5U);
    EXPECT_TRUE(stream.EndReached());
    for (const int position : {17, 3, 9, 7, 19, 0}) {
        stream.SetPosition(position);
        EXPECT_EQ(stream.ReadValue<std::uint8_t>(), position);
    }
    EXPECT_EQ(stream.Seek(100, SeekOrigin::Begin), 20);
    EXPECT_EQ(stream.Seek(3, SeekOrigin::End), 17);
    EXPECT_EQ(stream.Seek(-3, SeekOrigin::End), 17);
    EXPECT_THROW(stream.Write(data), Exception);
}

TEST(BufferedReadStream, RelativePositionsCountFromWhereTheSourceStood) {
    TMemoryStream source(Counting(200));
    source.SetPosition(100);
    TIEBufferedReadStream stream(source, 8, true);
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(stream.GetSize(), 100);
    stream.SetPosition(50);
    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadValue<std::uint8_t>(), 100);

    source.SetSize(120);
    EXPECT_EQ(stream.ReadToEnd().size(), 19U);
}

TEST(HashStream, DigestsWithAndWithoutAnInnerStream) {
    TIEHashStream plain(QCryptographicHash::Md5);
    TIEHashStream buffered(QCryptographicHash::Md5, std::make_unique<TMemoryStream>());
    for (TIEHashStream* stream : {&plain, &buffered}) {
        stream->WriteBuffer(AsBytes("abc"));
        EXPECT_EQ(ToByteArray(stream->Digest()).toHex(), "900150983cd24fb0d6963f7d28e17f72");
    }
    EXPECT_EQ(buffered.GetPosition(), 3);
    EXPECT_THROW(plain.GetPosition(), Exception);
    EXPECT_THROW(plain.ReadBytes(1), Exception);
}

TEST(Files, ModesSizesAndNames) {
    const QTemporaryDir folder;
    const QString name = folder.filePath("Bild ü.Tar.PNG");
    EXPECT_THROW(TIEWideFileStream(name, fmOpenRead), EFOpenError);
    EXPECT_THROW(TIEWideFileStream(name + "/x", fmCreate), EFCreateError);
    EXPECT_EQ(IEFileSize(name), -1);
    TIEWideFileStream(name, fmCreate).WriteBuffer(Counting(5));
    EXPECT_EQ(TIEWideFileStream(name, fmOpenRead | fmShareDenyWrite).ReadToEnd(), Counting(5));
    EXPECT_THROW(TIEWideFileStream(name, 3), EFOpenError);
    EXPECT_THROW(TIEWideFileStream(name, 0x50), EFOpenError);
    EXPECT_EQ(IEFileSize(name), 5);
    for (const bool throughLibrary : {false, true}) {
        const ScopedValue choice(IEUseRtlFileExists, throughLibrary);
        EXPECT_TRUE(IEFileExists(name));
        EXPECT_FALSE(IEFileExists(folder.path()));
    }

    EXPECT_EQ(IEExtractFileExt(name), ".png");
    EXPECT_EQ(IEExtractFileExt(name, false), "png");
    EXPECT_EQ(IEExtractFileExt("/a.b/c"), "");
    EXPECT_EQ(IEExtractFilePathW("/a/b:c\\d"), "/a/");
    EXPECT_EQ(IEExtractFileNameW("/a/b:c\\d"), "b:c\\d");
}

TEST(TemporaryFile, IsPrivateExclusiveAndLeavesNothingBehind) {
    const QTemporaryDir folder;
    const ScopedValue directory(IETempDirectory, folder.path());
    const QString name = IETempFileName("IMG");
    EXPECT_THAT(name.mid(folder.path().size()).toStdString(), testing::MatchesRegex("/IMG-[0-7][0-9A-F]{7}\\.tmp"));

    TIETemporaryFileStream stream(name);
    stream.WriteBuffer(Counting(9));
    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadToEnd(), Counting(9));
    struct stat status {};
    ASSERT_EQ(fstat(stream.GetHandle(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600U);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    ASSERT_TRUE(QFile::link(folder.filePath("victim"), name));
    EXPECT_THROW(TIETemporaryFileStream{name}, EInOutError);
}

}  // namespace
}  // namespace qm

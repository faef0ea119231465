#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <csignal>

#include "platform/io/atomic_file.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"
#include "platform/io/memory_stream.h"
#include "platform/scoped.h"

namespace qm {
namespace {

using testing::ElementsAre;

Bytes Counting(std::size_t size) {
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = i % 251;
    return data;
}

TEST(ByteReader, ReadsWhatTheWriterWroteInEitherOrder) {
    ByteWriter out(ByteOrder::Big);
    out.U16(0x0102);
    out.Order = ByteOrder::Little;
    out.I32(-2);
    out.Field(AsBytes("abc"), 2);
    EXPECT_THAT(out.Data(), ElementsAre(1, 2, 0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b'));

    ByteReader in(out.Data());
    EXPECT_EQ(in.U16(), 0x0201);
    EXPECT_EQ(in.I32(), -2);
    EXPECT_FALSE(in.Accept("abc"));
    EXPECT_TRUE(in.Accept("ab"));
    EXPECT_TRUE(in.AtEnd());
}

TEST(ByteReader, RefusesToLeaveItsInput) {
    const Bytes data = Counting(3);
    TMemoryStream stream(data);
    ByteReader fromMemory(data);
    ByteReader fromStream(stream);
    for (ByteReader* in : {&fromMemory, &fromStream}) {
        EXPECT_THROW(in->U32(), TruncatedInput);
        EXPECT_THROW(in->ReadBytes(-1), TruncatedInput);
        EXPECT_THROW(in->ReadBytes(INT64_MAX), TruncatedInput);
        EXPECT_THROW(in->Skip(INT64_MAX), TruncatedInput);
        EXPECT_THROW(in->Seek(4), TruncatedInput);
        EXPECT_THAT(ToBytes(in->Peek(10)), ElementsAre(0, 1, 2));
    }
}

TEST(ByteReader, CountsFromWhereAStreamStoodAndLeavesItBehindTheLastByte) {
    const Bytes data = Counting(200'000);
    TMemoryStream stream(data);
    stream.SetPosition(7);
    {
        ByteReader in(stream);
        EXPECT_EQ(in.U8(), data[7]);
        Bytes acrossRefills(100'000);
        in.Read(acrossRefills);
        EXPECT_TRUE(std::equal(acrossRefills.begin(), acrossRefills.end(), data.begin() + 8));
        in.Seek(150'000);
        EXPECT_EQ(in.U8(), data[150'007]);
        in.Seek(2);
        EXPECT_EQ(in.U8(), data[9]);
    }
    EXPECT_EQ(stream.GetPosition(), 10);
    EXPECT_THROW(stream.ReadBytes(SIZE_MAX / 2), TruncatedInput);
}

class AtomicFile : public testing::Test {
protected:
    void SetUp() override { WriteFile(path_, AsBytes("old")); }

    std::string Content() const { return std::string(AsChars(ReadFile(path_))); }
    qsizetype FileCount() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden).size(); }

    QTemporaryDir folder_;
    QString path_ = folder_.filePath("picture");
};

TEST_F(AtomicFile, ReplacesThroughALinkAndKeepsThePermissions) {
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const auto permissions = QFile::permissions(path_);
    QFile::link(path_, folder_.filePath("link"));

    WriteFile(folder_.filePath("link"), AsBytes("new"));
    EXPECT_EQ(Content(), "new");
    EXPECT_EQ(QFile::permissions(path_), permissions);
    EXPECT_EQ(FileCount(), 2);
}

TEST_F(AtomicFile, KeepsTheOldFileWhenAWriteFellShortUnnoticed) {
    {
        rlimit limit = {};
        getrlimit(RLIMIT_FSIZE, &limit);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const ScopeExit restore([&] {
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, oldHandler);
        });
        const rlimit nearlyFull = {100, limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &nearlyFull);

        AtomicFileStream file(path_);
        file.Write(Counting(1000));
        EXPECT_THROW(file.Commit(), EWriteError);
    }
    EXPECT_EQ(Content(), "old");
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(AtomicFile, RemovesOnlyTheDraftsOfWritersThatDied) {
    const QString prefix = AtomicFileStream::DraftNamePrefix(path_);
    const auto draft = [&](const QString& name) {
        WriteFile(folder_.filePath(name), AsBytes("draft"));
        return name;
    };
    const QString dead = draft(prefix + "dead.tmp");
    const QString live = draft(prefix + "live.tmp");
    const QString otherTarget = draft(AtomicFileStream::DraftNamePrefix(folder_.filePath("other")) + "dead.tmp");
    const QString outside = draft("outside");
    const QString link = prefix + "link.tmp";
    QFile::link(folder_.filePath(outside), folder_.filePath(link));
    const int holder = open(QFile::encodeName(folder_.filePath(live)).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    const ScopeExit release([holder] { close(holder); });

    WriteFile(path_, AsBytes("new"));
    EXPECT_EQ(Content(), "new");
    EXPECT_THAT(QDir(folder_.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                testing::UnorderedElementsAre("picture", live, otherTarget, outside, link));
}

TEST_F(AtomicFile, DraftHasNoNameWhileItIsWritten) {
    AtomicFileStream file(path_);
    file.WriteBuffer(Counting(1000));
    EXPECT_EQ(FileCount(), 1);
    file.Commit();
    EXPECT_EQ(ReadFile(path_), Counting(1000));
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(AtomicFile, ReportsPlacesThatCannotBeUsed) {
    EXPECT_THROW(AtomicFileStream(folder_.filePath("missing/picture")), EFCreateError);
    EXPECT_THROW(TFileStream(folder_.path()), EFOpenError);
    // A pipe with no reader would hold the save for ever, and a device would take half a picture.
    const QString pipe = folder_.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const auto refusal = [](const QString& path) {
        try {
            WriteFile(path, AsBytes("x"));
        } catch (const EFCreateError& error) {
            return error.Message();
        }
        return QString();
    };
    EXPECT_EQ(refusal(folder_.path()), "Cannot create file \"" + folder_.path() + "\". Is a directory");
    EXPECT_EQ(refusal(pipe), "Cannot create file \"" + pipe + "\". It is not a regular file");
    EXPECT_EQ(refusal("/dev/full"), "Cannot create file \"/dev/full\". It is not a regular file");
}

}  // namespace
}  // namespace qm

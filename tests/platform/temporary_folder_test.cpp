#include "platform/io/temporary_folder.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "platform/io/atomic_file.h"

namespace qm {
namespace {

std::string Text(const QString& path) {
    return std::string(AsChars(ReadFile(path)));
}

class TemporaryFolders : public testing::Test {
protected:
    QStringList Names() const {
        return QDir(parent_.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir parent_;
    QString prefix_ = parent_.filePath("Quillomark-");
};

TEST_F(TemporaryFolders, ArePrivateAndGoWithTheirOwnerWithAllTheyHold) {
    std::optional<TemporaryFolder> folder(std::in_place, prefix_);
    // Those of the owner, who is the user who asks.
    constexpr auto kOwnerOnly =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    EXPECT_EQ(QFile::permissions(folder->Path()), kOwnerOnly);
    QDir().mkpath(folder->FilePath("inner/deeper"));
    WriteFile(folder->FilePath("inner/deeper/picture.png"), AsBytes("picture"));
    folder.reset();
    EXPECT_TRUE(Names().isEmpty());
}

TEST_F(TemporaryFolders, OnlyThoseThatNoOneHoldsAreRemovedAndNoLinkIsFollowed) {
    const TemporaryFolder live(prefix_);
    WriteFile(live.FilePath("picture.png"), AsBytes("picture"));
    const QString outside = parent_.filePath("outside");
    QDir().mkpath(outside);
    WriteFile(outside + "/keep", AsBytes("keep"));

    // As a program that crashed leaves it.
    const QString dead = prefix_ + "dead00";
    QDir().mkpath(dead + "/inner");
    WriteFile(dead + "/inner/picture.png", AsBytes("picture"));
    QFile::link(outside, dead + "/inner/outside");
    QFile::link(outside + "/keep", dead + "/keep");
    // Neither was made by a program of ours.
    QFile::link(outside, prefix_ + "link00");
    QDir().mkpath(prefix_ + "longer-name");

    TemporaryFolder::RemoveAbandoned(prefix_);
    EXPECT_THAT(Names(), testing::UnorderedElementsAre(QDir(live.Path()).dirName(), "outside", "Quillomark-link00",
                                                       "Quillomark-longer-name"));
    EXPECT_EQ(Text(live.FilePath("picture.png")), "picture");
    EXPECT_EQ(Text(outside + "/keep"), "keep");
}

}  // namespace
}  // namespace qm

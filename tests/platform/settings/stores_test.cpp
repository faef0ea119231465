#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/io/atomic_file.h"
#include "platform/settings/ini_file.h"
#include "platform/settings/registry.h"

namespace qm {
namespace {

TEST(IniFile, ReadsLooselyAndKeepsWhatItDoesNotKnow) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("a.ini");
    WriteFile(path, AsBytes("; note\r\n[One]\r\n Flag = -3 \r\nText=\" a=b \"\r\nBad=x\r\n\r\n[Two]\r\nFlag=0"));

    IniFile file(path);
    EXPECT_TRUE(file.ReadBool("one", "FLAG", false));
    EXPECT_FALSE(file.ReadBool("Two", "Flag", true));
    EXPECT_EQ(file.ReadString("One", "Text", {}), " a=b ");
    EXPECT_EQ(file.ReadInteger("One", "Bad", 7), 7);

    file.WriteString("One", "New", "x\n[Two]");
    file.WriteBool("Two", "Flag", true);
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(AsChars(ReadFile(path)),
              "; note\n[One]\n Flag = -3 \nText=\" a=b \"\nBad=x\nNew=x [Two]\n\n[Two]\nFlag=1\n");
    EXPECT_FALSE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther));
}

TEST(IniFile, APlaceThatCannotBeUsedGivesDefaults) {
    IniFile file("/dev/null/settings.dat");
    EXPECT_EQ(file.ReadInteger("A", "B", 5), 5);
    file.WriteInteger("A", "B", 6);
    EXPECT_FALSE(file.Save());
}

TEST(Registry, KeepsTypesAndEveryCharacter) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("new/registry.ini");
    const QString text = QString::fromUtf8(" \"a\"\n[b]=%41 ü ");
    Registry written(path);
    written.WriteString(R"(\Maker\Product\\MRU)", "a=b", text);
    written.WriteInteger("Maker", "Number", -7);
    written.WriteBinary("Maker", "Bytes", Bytes{0, 10, 255});
    ASSERT_TRUE(written.Save());

    const Registry read(path);
    EXPECT_EQ(read.ReadString(R"(maker\product\mru\)", "A=B"), text);
    EXPECT_EQ(read.ReadInteger("Maker", "Number"), -7);
    EXPECT_EQ(read.ReadBinary("Maker", "Bytes"), (Bytes{0, 10, 255}));
    EXPECT_TRUE(read.ValueExists("Maker", "Number"));
    EXPECT_FALSE(read.ReadString("Maker", "Number"));
    EXPECT_FALSE(read.ValueExists(R"(Maker\Product)", "Number"));
}

}  // namespace
}  // namespace qm

#include "components/recent/recent_files.h"

#include <gmock/gmock.h>

#include <QTemporaryFile>

#include "platform/settings/registry.h"

namespace qm {
namespace {

QStringList Captions(const QMenu& menu) {
    QStringList captions;
    for (const QAction* item : menu.actions()) captions.append(item->isSeparator() ? "-" : item->text());
    return captions;
}

TEST(RecentFiles, KeepsOneNumberedBlockInBothMenus) {
    QMenu submenu;
    QMenu popup;
    for (const char* caption : {"x", "y", "z"}) submenu.addAction(caption);
    TMostRecentFiles recent;
    recent.MenuPosition = 2;
    recent.SetMaxFiles(3);
    recent.SetOwnerMenuItem(&submenu);
    recent.SetOwnerMenu(&popup);
    for (const char* name : {"/old", "/d/a", "/d/R&D", "/d/A", "/d/a"}) recent.AddRecentFile(name);

    EXPECT_EQ(Captions(submenu), QStringList({"x", "y", "-", "&1  a", "&2  A", "&3  R&&D", "-", "z"}));
    recent.SetShowFullPath(true);
    EXPECT_EQ(Captions(popup), QStringList({"-", "&1  /d/a", "&2  /d/A", "&3  /d/R&&D", "-"}));
}

TEST(RecentFiles, ReadsUpToTheFirstMissingSlotAndWritesAllWhenDestroyed) {
    const QString key = R"(\Software\Test\MRU)";
    Registry stored;
    stored.WriteString(key, "MRU1", "/one");
    stored.WriteString(key, "MRU2", " ");
    stored.WriteString(key, "MRU3", "/three");
    stored.WriteString(key, "MRU5", "/five");
    ASSERT_TRUE(stored.Save());
    {
        TMostRecentFiles recent;
        recent.SetMaxFiles(20);
        recent.SetRegPath(R"(\Software\Test\\MRU)");
        EXPECT_EQ(recent.GetFileList(), QStringList({"/one", "/three"}));
    }
    EXPECT_EQ(Registry().ReadString(key, "MRU2"), "/three");
    EXPECT_EQ(Registry().ReadString(key, "MRU8"), "");
    EXPECT_FALSE(Registry().ValueExists(key, "MRU9"));

    TMostRecentFiles existing;
    existing.RemoveMissingFiles = true;
    existing.SetRegPath(key);
    EXPECT_TRUE(existing.GetFileList().isEmpty());
}

TEST(RecentFiles, AClickPromotesAFileOrDropsAMissingOne) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    QMenu menu;
    TMostRecentFiles recent;
    recent.SetOwnerMenuItem(&menu);
    recent.AddRecentFile(file.fileName());
    recent.AddRecentFile("/gone");
    QStringList events;
    recent.OnFileNotExist = [&](const QString& name) { events.append("missing " + name); };
    menu.actions()[0]->trigger();  // nothing happens without OnMenuClick

    recent.OnMenuClick = [&](const QString& name) { events.append(name); };
    menu.actions()[1]->trigger();
    menu.actions()[1]->trigger();
    EXPECT_EQ(events, QStringList({file.fileName(), "missing /gone"}));
    EXPECT_EQ(recent.GetFileList(), QStringList{file.fileName()});
}

}  // namespace
}  // namespace qm

#include <gtest/gtest.h>

#include <QDialog>
#include <QDirIterator>
#include <QRegularExpression>

#include "components/help/help_viewer.h"

namespace qm {
namespace {

TEST(Help, EveryRequestFindsItsPage) {
    THtmlHelpViewer viewer;
    const auto page = [&] { return viewer.GetShownPage().fileName().toStdString(); };
    const std::pair<int, const char*> contexts[] = {{1000, "editor.html"},   {1002, "tools.html"},
                                                    {1012, "font.html"},     {1013, "opacity.html"},
                                                    {1101, "settings.html"}, {7, "contents.html"}};
    for (const auto& [context, file] : contexts) {
        viewer.DisplayHelpByContext(context);
        EXPECT_EQ(page(), file);
    }
    viewer.ShowHelp("scrolling");
    EXPECT_EQ(page(), "capture.html");
    viewer.DisplayTopic("output.html");
    EXPECT_EQ(page(), "output.html");
    viewer.ShowTableOfContents();
    EXPECT_EQ(page(), "contents.html");

    viewer.SoftShutDown();
    viewer.HelpFile = "/no/such/file";
    viewer.DisplayHelpByContext(1000);
    EXPECT_EQ(page(), "");
}

TEST(Help, NoLinkLeadsNowhere) {
    int links = 0;
    for (QDirIterator pages(":/components/help", {"*.html"}); pages.hasNext();) {
        QFile file(pages.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const auto& link : QRegularExpression("href=\"(.*?)\"").globalMatch(QString::fromUtf8(file.readAll()))) {
            EXPECT_TRUE(QFile::exists(":/components/help/" + link.captured(1))) << link.captured(1).toStdString();
            ++links;
        }
    }
    EXPECT_GT(links, 0);
}

TEST(Help, AModalDialogOwnsTheWindowSoThatItCanBeUsed) {
    THtmlHelpViewer viewer;
    viewer.ShowTableOfContents();
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    viewer.DisplayHelpByContext(1000);
    EXPECT_NE(dialog.findChild<QWidget*>(), nullptr);
}

}  // namespace
}  // namespace qm

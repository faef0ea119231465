#include "dialogs/messages/message_table.h"

#include <gmock/gmock.h>

#include <QLocale>

namespace qm {
namespace {

TEST(MessageTable, EveryLanguageHasItsOwnTexts) {
    IEFillLanguageTables();
    for (int language = msEnglish; language < msUser; ++language) {
        int translated = 0;
        for (int number = 0; number < kMessagesPerLanguage; ++number) {
            const QString& text = IEMessageTable[language][number];
            EXPECT_EQ(text.isEmpty(), language == msPolish && number == msg::Rate) << language << ' ' << number;
            translated += text != IEMessageTable[msEnglish][number];
        }
        EXPECT_TRUE(language == msEnglish || translated > 100) << language;
    }
    EXPECT_EQ(IEGetLanguageMessage(145, msEnglish), "Fit");
    EXPECT_EQ(IEGetLanguageMessage(msg::Print, msRussian), "Печать");
}

TEST(MessageTable, AMissingTextComesInEnglish) {
    EXPECT_EQ(IEGetLanguageMessage(msg::Rate, msPolish), "Rate");
    IESetLanguageMessage(msUser, msg::Cancel, "Never mind");
    IESetLanguageMessage(msSystem, msg::Cancel, "Unread");
    EXPECT_EQ(IEGetLanguageMessage(msg::Cancel, msUser), "Never mind");
    EXPECT_EQ(IEGetLanguageMessage(msg::Preview, msUser), "Preview");
    EXPECT_NE(IEGetLanguageMessage(msg::Cancel, msSystem), "Unread");
    IESetLanguageMessage(msUser, msg::Cancel, {});
    EXPECT_EQ(IEGetLanguageMessage(msg::Cancel, msUser), "Cancel");
}

TEST(MessageTable, FillingTheTablesKeepsTheTextsThatWereSet) {
    const QString german = IEGetLanguageMessage(msg::Cancel, msGerman);
    IESetLanguageMessage(msGerman, msg::Cancel, "Lieber nicht");
    IESetLanguageMessage(msUser, msg::Preview, "Look");
    IEFillLanguageTables();
    EXPECT_EQ(IEGetLanguageMessage(msg::Cancel, msGerman), "Lieber nicht");
    EXPECT_EQ(IEGetLanguageMessage(msg::Preview, msUser), "Look");
    IESetLanguageMessage(msGerman, msg::Cancel, german);
    IESetLanguageMessage(msUser, msg::Preview, {});
}

TEST(MessageTable, TheLocaleChoosesTheLanguage) {
    const std::pair<const char*, TMsgLanguage> cases[] = {
        {"de_AT", msGerman},  {"pt_BR", msPortuguese}, {"fa_IR", msFarsi},   {"zh_TW", msChineseTraditional},
        {"zh_CN", msChinese}, {"zh_HK", msEnglish},    {"he_IL", msEnglish}, {"C", msEnglish},
    };
    for (const auto& [name, language] : cases) EXPECT_EQ(LanguageOfLocale(QLocale(name)), language) << name;
}

}  // namespace
}  // namespace qm

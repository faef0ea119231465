#include "dialogs/messages/message_table.h"

#include <QFile>
#include <QLocale>
#include <algorithm>
#include <array>
#include <mutex>

namespace qm {
namespace {

static_assert(msg::Fit + 1 == kMessagesPerLanguage);

struct Translation {
    TMsgLanguage Language;
    // The name of its file, and of the locales that get it: a language, or a language in one territory.
    const char* Locale;
};

constexpr Translation kTranslations[] = {
    {msEnglish, "en"},
    {msItalian, "it"},
    {msGerman, "de"},
    {msSpanish, "es"},
    {msFrench, "fr"},
    {msPortuguese, "pt"},
    {msGreek, "el"},
    {msRussian, "ru"},
    {msDutch, "nl"},
    {msSwedish, "sv"},
    {msPolish, "pl"},
    {msJapanese, "ja"},
    {msCzech, "cs"},
    {msFinnish, "fi"},
    {msFarsi, "fa"},
    {msChinese, "zh_CN"},
    {msChineseTraditional, "zh_TW"},
    {msDanish, "da"},
    {msTurkish, "tr"},
    {msKorean, "ko"},
    {msHungarian, "hu"},
};

// Each line of the file is a message's number, a blank and its text in UTF-8.
void FillLanguageTable(const Translation& translation) {
    QFile file(QString(":/dialogs/messages/%1.txt").arg(translation.Locale));
    file.open(QFile::ReadOnly);
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const qsizetype blank = line.indexOf(' ');
        IEMessageTable[translation.Language].at(line.first(blank).toInt()) = line.sliced(blank + 1);
    }
}

// By language: a language's texts are read when the first of them is asked for, which is at start-up for the
// language that the program speaks and for English, but not for the others.
std::array<std::once_flag, kLanguageCount> tablesFilled;

void FillOnce(const Translation& translation) {
    std::call_once(tablesFilled.at(translation.Language), [&] { FillLanguageTable(translation); });
}

QString& Entry(TMsgLanguage language, int number) {
    const auto* translation = std::ranges::find(kTranslations, language, &Translation::Language);
    if (translation != std::end(kTranslations)) FillOnce(*translation);
    return IEMessageTable.at(language).at(number);
}

// Qt takes the list from LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
TMsgLanguage SystemLanguage() {
    static const TMsgLanguage language = LanguageOfLocale(QLocale(QLocale::system().uiLanguages().value(0)));
    return language;
}

}  // namespace

// A language that was read already keeps its texts, with those that the program has set since.
void IEFillLanguageTables() {
    for (const Translation& translation : kTranslations) FillOnce(translation);
}

QString IEGetLanguageMessage(int number, TMsgLanguage language) {
    if (language == msSystem) return Entry(SystemLanguage(), number);
    const QString& text = Entry(language, number);
    return text.isEmpty() ? Entry(msEnglish, number) : text;
}

void IESetLanguageMessage(TMsgLanguage language, int number, const QString& text) {
    Entry(language, number) = text;
}

TMsgLanguage LanguageOfLocale(const QLocale& locale) {
    const QString name = locale.name();
    const QString language = name.section('_', 0, 0);
    for (const Translation& translation : kTranslations) {
        if (translation.Locale == name || translation.Locale == language) return translation.Language;
    }
    return msEnglish;
}

}  // namespace qm

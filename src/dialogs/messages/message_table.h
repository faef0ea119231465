// The texts of the library's dialogs in 21 languages.
#pragma once

#include <QString>

#include "dialogs/messages/message_numbers.h"
#include "imagecore/library/languages.h"

class QLocale;

namespace qm {

// Reads the texts of every language that has not been read yet from its resource file. Without it, each language is
// read once, at the first use of its texts, on whichever thread comes first. Texts that were set stay.
void IEFillLanguageTables();

// A text that a named language lacks comes in English. `number` is one of msg::Number.
QString IEGetLanguageMessage(int number, TMsgLanguage language);
// Not while another thread reads the table.
void IESetLanguageMessage(TMsgLanguage language, int number, const QString& text);

// What msSystem stands for under that locale: English unless there are texts for it.
TMsgLanguage LanguageOfLocale(const QLocale& locale);

// The texts of one language, in the forms that captions take.
struct Messages {
    TMsgLanguage Language = msSystem;

    QString operator()(msg::Number number) const { return IEGetLanguageMessage(number, Language); }
    QString WithColon(msg::Number number) const { return (*this)(number) + ':'; }
    QString Padded(msg::Number number) const { return ' ' + (*this)(number) + ' '; }
};

}  // namespace qm

// The languages of the library's dialogs, and the table that holds their texts.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace qm {

// msSystem follows the process's locale; msUser is a row for the application's own texts.
enum TMsgLanguage : std::uint8_t {
    msSystem,
    msEnglish,
    msItalian,
    msGerman,
    msSpanish,
    msFrench,
    msPortuguese,
    msGreek,
    msRussian,
    msDutch,
    msSwedish,
    msPolish,
    msJapanese,
    msCzech,
    msFinnish,
    msFarsi,
    msChinese,
    msChineseTraditional,
    msDanish,
    msTurkish,
    msKorean,
    msHungarian,
    msUser,
};

inline constexpr int kLanguageCount = msUser + 1;
inline constexpr int kMessagesPerLanguage = 146;

// Indexed by language, then by message number. The dialogs' start-up step fills it.
inline std::array<std::array<QString, kMessagesPerLanguage>, kLanguageCount> IEMessageTable;

struct TIELANGUAGECHARINFO {
    int Charset;  // of the font: 1 default, 161 Greek, 178 Arabic, 204 Cyrillic
    const char* FontName;
    int CodePage;  // the legacy 8-bit code page of the language
};

inline constexpr std::array<TIELANGUAGECHARINFO, kLanguageCount> IELanguageCharInfo = {{
    {1, "", 0},             // msSystem
    {1, "", 1252},          // msEnglish
    {1, "", 1252},          // msItalian
    {1, "", 1252},          // msGerman
    {1, "", 1252},          // msSpanish
    {1, "", 1252},          // msFrench
    {1, "", 1252},          // msPortuguese
    {161, "", 1253},        // msGreek
    {204, "", 1251},        // msRussian
    {1, "", 1252},          // msDutch
    {1, "", 1252},          // msSwedish
    {1, "", 1250},          // msPolish
    {1, "", 932},           // msJapanese
    {1, "", 1250},          // msCzech
    {1, "", 1252},          // msFinnish
    {178, "Tahoma", 1256},  // msFarsi
    {1, "", 936},           // msChinese
    {1, "", 950},           // msChineseTraditional
    {1, "", 1252},          // msDanish
    {1, "", 1254},          // msTurkish
    {1, "", 949},           // msKorean
    {1, "", 1250},          // msHungarian
    {1, "", 1252},          // msUser
}};

}  // namespace qm

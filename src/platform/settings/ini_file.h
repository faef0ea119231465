// A file of "[section]" and "key=value" lines. Names are compared without regard to case.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace qm {

// Works on a copy in memory. Lines that it does not understand, such as comments, are written back as they were.
class IniFile {
public:
    // A file that is missing or cannot be read is empty.
    explicit IniFile(QString path);

    std::optional<QString> Find(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
    int ReadInteger(const QString& section, const QString& key, int fallback) const;
    bool ReadBool(const QString& section, const QString& key, bool fallback) const;

    // A value is one line: line breaks in it become blanks.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    // Writes the file if anything changed. False when it could not be written.
    bool Save();
    // The same, for a caller that tells the user why: throws EStreamError with the file's name and the reason.
    void Write();

private:
    struct Place {
        qsizetype Line = -1;        // of the key, or -1
        qsizetype SectionEnd = -1;  // after the section's last line that is not blank, or -1 without such a section
    };

    Place Locate(const QString& section, const QString& key) const;

    QString path_;
    QStringList lines_;
    bool changed_ = false;
};

// Makes the folder if need be and replaces the file, readable by its owner only. Throws EStreamError.
void WriteSettingsText(const QString& path, const QString& text);
// The same, false when it failed.
bool SaveSettingsText(const QString& path, const QString& text);

}  // namespace qm

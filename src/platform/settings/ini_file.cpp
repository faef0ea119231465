#include "platform/settings/ini_file.h"

#include <sys/stat.h>

#include <cerrno>

#include <QFile>
#include <QFileInfo>

#include "platform/io/atomic_file.h"
#include "platform/text_encoding.h"

namespace qm {
namespace {

// 0 when the folder is there afterwards, else the error that kept it from being made.
int MakeFolder(const QByteArray& folder) {
    if (mkdir(folder.constData(), 0777) == 0) return 0;
    if (errno != EEXIST) return errno;
    struct stat existing = {};
    if (stat(folder.constData(), &existing) != 0) return errno;
    return S_ISDIR(existing.st_mode) ? 0 : ENOTDIR;
}

// Makes the folders that `file` is to stand in. Where one cannot be made, the file cannot be created, and that folder
// is the reason: the file's own error would only be "No such file or directory".
void MakeFoldersFor(const QString& file) {
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    for (qsizetype end = folder.indexOf('/', 1);; end = folder.indexOf('/', end + 1)) {
        const QByteArray part = end < 0 ? folder : folder.left(end);
        if (const int error = MakeFolder(part); error != 0) {
            throw EFCreateError::For(
                file,
                QString("The folder \"%1\" cannot be made: %2").arg(QFile::decodeName(part), qt_error_string(error)));
        }
        if (end < 0) return;
    }
}

constexpr qint64 kLargestFile = 4 << 20;

QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return {};
    QString text = DecodeText(AsBytes(file.read(kLargestFile)));
    if (text.startsWith(QChar::ByteOrderMark)) text.remove(0, 1);
    QStringList lines = text.remove('\r').split('\n');
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool SameName(QStringView a, QStringView b) {
    return a.trimmed().compare(b, Qt::CaseInsensitive) == 0;
}

bool IsQuoted(QStringView value) {
    return value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\'');
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)), lines_(ReadLines(path_)) {}

IniFile::Place IniFile::Locate(const QString& section, const QString& key) const {
    Place place;
    bool inside = false;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QStringView line = QStringView(lines_[i]).trimmed();
        if (line.startsWith('[') && line.endsWith(']')) inside = SameName(line.sliced(1).chopped(1), section);
        if (!inside || line.isEmpty()) continue;
        place.SectionEnd = i + 1;
        if (const auto equals = line.indexOf('='); equals > 0 && SameName(line.first(equals), key)) {
            place.Line = i;
            break;
        }
    }
    return place;
}

std::optional<QString> IniFile::Find(const QString& section, const QString& key) const {
    const qsizetype line = Locate(section, key).Line;
    if (line < 0) return std::nullopt;
    const QString value = lines_[line].section('=', 1).trimmed();
    return IsQuoted(value) ? value.sliced(1).chopped(1) : value;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
    return Find(section, key).value_or(fallback);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int fallback) const {
    bool valid = false;
    const int value = ReadString(section, key, {}).toInt(&valid);
    return valid ? value : fallback;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    if (Find(section, key) == value) return;
    QString text = QString(value).replace('\r', ' ').replace('\n', ' ');
    if (text != text.trimmed() || IsQuoted(text)) text = '"' + text + '"';
    const QString line = key + '=' + text;

    const Place place = Locate(section, key);
    if (place.Line >= 0) {
        lines_[place.Line] = line;
    } else if (place.SectionEnd >= 0) {
        lines_.insert(place.SectionEnd, line);
    } else {
        if (!lines_.isEmpty()) lines_ << QString();
        lines_ << '[' + section + ']' << line;
    }
    changed_ = true;
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteInteger(section, key, value ? 1 : 0);
}

bool IniFile::Save() {
    try {
        Write();
        return true;
    } catch (const EStreamError&) {
        return false;
    }
}

void IniFile::Write() {
    if (!changed_) return;
    WriteSettingsText(path_, lines_.join('\n') + '\n');
    changed_ = false;
}

void WriteSettingsText(const QString& path, const QString& text) {
    MakeFoldersFor(path);
    WriteFile(path, AsBytes(text.toUtf8()), FileAccess::OwnerOnly);
}

bool SaveSettingsText(const QString& path, const QString& text) {
    try {
        WriteSettingsText(path, text);
        return true;
    } catch (const EStreamError&) {
        return false;
    }
}

}  // namespace qm

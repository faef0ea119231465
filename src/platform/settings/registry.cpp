#include "platform/settings/registry.h"

#include <QUrl>

#include "platform/settings/folders.h"

namespace qm {
namespace {

// Keys are the file's sections, and a value reads "Size=string:16", "Bold=integer:0" or "MainForm=binary:0a00".
constexpr char kString[] = "string:";
constexpr char kInteger[] = "integer:";
constexpr char kBinary[] = "binary:";

QString Escaped(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, " /\\"));
}

QString SectionOf(const QString& key) {
    return Escaped(key.split('\\', Qt::SkipEmptyParts).join('\\'));
}

}  // namespace

Registry::Registry() : Registry(ProductConfigFolder() + "/registry.ini") {}

bool Registry::ValueExists(const QString& key, const QString& name) const {
    return Read(key, name, {}).has_value();
}

std::optional<QString> Registry::ReadString(const QString& key, const QString& name) const {
    const auto text = Read(key, name, kString);
    if (!text) return std::nullopt;
    return QUrl::fromPercentEncoding(text->toUtf8());
}

std::optional<int> Registry::ReadInteger(const QString& key, const QString& name) const {
    bool valid = false;
    const int value = Read(key, name, kInteger).value_or(QString()).toInt(&valid);
    return valid ? std::optional(value) : std::nullopt;
}

std::optional<Bytes> Registry::ReadBinary(const QString& key, const QString& name) const {
    const auto digits = Read(key, name, kBinary);
    if (!digits) return std::nullopt;
    const QByteArray value = QByteArray::fromHex(digits->toLatin1());
    if (value.size() * 2 != digits->size()) return std::nullopt;
    return ToBytes(AsBytes(value));
}

void Registry::WriteString(const QString& key, const QString& name, const QString& value) {
    Write(key, name, kString + Escaped(value));
}

void Registry::WriteInteger(const QString& key, const QString& name, int value) {
    Write(key, name, kInteger + QString::number(value));
}

void Registry::WriteBinary(const QString& key, const QString& name, ByteView value) {
    Write(key, name, kBinary + QString::fromLatin1(ToByteArray(value).toHex()));
}

std::optional<QString> Registry::Read(const QString& key, const QString& name, const QString& type) const {
    const auto typedValue = file_.Find(SectionOf(key), Escaped(name));
    if (!typedValue || !typedValue->startsWith(type)) return std::nullopt;
    return typedValue->sliced(type.size());
}

void Registry::Write(const QString& key, const QString& name, const QString& typedValue) {
    file_.WriteString(SectionOf(key), Escaped(name), typedValue);
}

}  // namespace qm

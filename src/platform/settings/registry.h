// The user's registry: typed values under keys such as "\Software\Brelvana\Quillomark\MRU", kept in one file.
#pragma once

#include <QString>
#include <optional>

#include "platform/bytes.h"
#include "platform/settings/ini_file.h"

namespace qm {

// Reads the file when it is made and writes it in Save, so keep one only for as long as a job takes.
// In a key, case and leading, trailing or doubled backslashes make no difference.
class Registry {
public:
    Registry();
    explicit Registry(const QString& path) : file_(path) {}

    bool ValueExists(const QString& key, const QString& name) const;

    // Nothing when the value is missing, damaged or of another type.
    std::optional<QString> ReadString(const QString& key, const QString& name) const;
    std::optional<int> ReadInteger(const QString& key, const QString& name) const;
    std::optional<Bytes> ReadBinary(const QString& key, const QString& name) const;

    void WriteString(const QString& key, const QString& name, const QString& value);
    void WriteInteger(const QString& key, const QString& name, int value);
    void WriteBinary(const QString& key, const QString& name, ByteView value);

    // False when the file could not be written.
    bool Save() { return file_.Save(); }

private:
    std::optional<QString> Read(const QString& key, const QString& name, const QString& type) const;
    void Write(const QString& key, const QString& name, const QString& typedValue);

    IniFile file_;
};

}  // namespace qm

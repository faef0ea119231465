// Single values below the program's own registry key. A read that fails gives the default; a failed write is dropped.
#pragma once

#include <QString>

namespace qm {

// With its leading and trailing backslash.
QString GetProductKey();

QString RegReadString(const QString& subkey, const QString& name, const QString& fallback);
int RegReadInteger(const QString& subkey, const QString& name, int fallback);
bool RegReadBool(const QString& subkey, const QString& name, bool fallback);

void RegWriteString(const QString& subkey, const QString& name, const QString& value);
void RegWriteInteger(const QString& subkey, const QString& name, int value);
void RegWriteBool(const QString& subkey, const QString& name, bool value);

}  // namespace qm

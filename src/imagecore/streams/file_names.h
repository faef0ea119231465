// Questions about a file by its name, and the parts of a name. Paths split at "/" only.
#pragma once

#include <QString>
#include <cstdint>

namespace qm {

// False for a directory.
bool IEFileExists(const QString& fileName);

// -1 when there is no such file.
std::int64_t IEFileSize(const QString& fileName);

// In lower case, from the last dot of the name proper; empty when that has none.
QString IEExtractFileExt(const QString& fileName, bool withDot = true);

// Up to and including the last "/", and what follows it.
QString IEExtractFilePathW(const QString& fileName);
QString IEExtractFileNameW(const QString& fileName);

}  // namespace qm

// Scratch files that nobody else can read and that never outlive the process.
#pragma once

#include <QString>

#include "platform/io/file_stream.h"

namespace qm {

// IETempDirectory, or the system's when that is empty; ends with "/".
QString TemporaryFileDirectory();

// directory + prefix + "-" + eight hexadecimal digits + ".tmp", a name that no file has at the moment.
// It reserves nothing.
QString IETempFileName(const QString& prefix, const QString& directory = TemporaryFileDirectory());

// The name is removed as soon as the file is open, so the system frees the space however the process ends.
class TIETemporaryFileStream : public THandleStream {
public:
    // Throws EInOutError, also when something of that name exists.
    explicit TIETemporaryFileStream(const QString& fileName);
};

}  // namespace qm

// Where pictures wait to be mailed or uploaded: out of other users' reach, and gone when the program ends.
#pragma once

#include <QTemporaryDir>
#include <list>

namespace qm {

class OutgoingFiles {
public:
    // A path for a file of that name. Each has a new folder, since a mail client may yet have to read an earlier one.
    // Throws EFCreateError.
    QString NewPath(const QString& fileName);

private:
    std::list<QTemporaryDir> folders_;
};

}  // namespace qm

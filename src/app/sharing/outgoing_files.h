// Where pictures wait to be mailed or uploaded: out of other users' reach, and gone when the program ends.
#pragma once

#include <list>

#include "platform/io/temporary_folder.h"

namespace qm {

class OutgoingFiles {
public:
    // Removes what copies of the program that crashed left behind.
    OutgoingFiles();

    // A path for a file of that name. Each has a new folder, since a mail client may yet have to read an earlier one.
    // Throws EFCreateError.
    QString NewPath(const QString& fileName);

private:
    std::list<TemporaryFolder> folders_;
};

}  // namespace qm

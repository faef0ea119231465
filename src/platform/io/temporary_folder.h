// A folder of the temporary directory for files that must outlive a call, such as a picture that waits for the mail
// client: made exclusively with mode 0700, locked while its owner lives, and removed with it. What a program that
// crashed left behind, the next one removes.
#pragma once

#include <QString>

namespace qm {

class TemporaryFolder {
public:
    // The folder is `prefix` followed by six random characters; `prefix` names a folder with its separator and the
    // start of a name. Throws EFCreateError.
    explicit TemporaryFolder(const QString& prefix);
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    QString Path() const { return path_; }
    QString FilePath(const QString& name) const { return path_ + '/' + name; }

    // Removes the folders made with that prefix by this user that no living program holds, whatever its display.
    // Links are never followed. Failures are left for a later attempt.
    static void RemoveAbandoned(const QString& prefix);

private:
    QString path_;
    int lock_ = -1;  // the folder itself, opened and locked
};

}  // namespace qm

#include "platform/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>

namespace qm {
namespace {

// Also follows a link whose target does not exist yet.
QByteArray FollowLinks(QString path) {
    constexpr int kMostLinks = 40;
    for (int i = 0; i < kMostLinks && QFileInfo(path).isSymbolicLink(); ++i) path = QFileInfo(path).symLinkTarget();
    return QFile::encodeName(path);
}

// The name is short and owes nothing to the target's, which may already be as long as a name can be.
QByteArray DraftPathBeside(const QByteArray& target) {
    const QByteArray random = QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    return target.left(target.lastIndexOf('/') + 1) + ".save-" + random + ".tmp";
}

}  // namespace

AtomicFileStream::AtomicFileStream(const QString& path, FileAccess access)
    : AtomicFileStream(OpenDraft(path, access)) {}

AtomicFileStream::~AtomicFileStream() {
    if (!draft_.Path.isEmpty()) unlink(draft_.Path.constData());
}

AtomicFileStream::Draft AtomicFileStream::OpenDraft(const QString& path, FileAccess access) {
    Draft draft{.Target = FollowLinks(path)};
    const char* target = draft.Target.constData();
    if (path.isEmpty()) throw EFCreateError::For(path, ENOENT);

    struct stat old = {};
    const bool exists = stat(target, &old) == 0;
    if (exists && faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0) throw EFCreateError::For(path, errno);

    if (exists && !S_ISREG(old.st_mode)) {
        draft.Handle = open(target, O_WRONLY | O_CLOEXEC);
    } else {
        const bool startPrivate = exists || access == FileAccess::OwnerOnly;
        draft.Path = DraftPathBeside(draft.Target);
        draft.Handle = open(draft.Path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, startPrivate ? 0600 : 0666);
    }
    if (draft.Handle < 0) throw EFCreateError::For(path, errno);

    if (exists && S_ISREG(old.st_mode) && access == FileAccess::Usual) {
        // Not every user may give a file away, and not every file system has permissions; neither stops a save.
        [[maybe_unused]] const int ignored = fchown(draft.Handle, old.st_uid, old.st_gid);
        fchmod(draft.Handle, old.st_mode & ACCESSPERMS);
    }
    return draft;
}

void AtomicFileStream::Commit() {
    if (draft_.Path.isEmpty()) return Close();

    // The data must be on the disk before the name is, or a power cut could leave an empty file under it.
    if (fsync(GetHandle()) != 0 && errno != EINVAL) throw EWriteError(qt_error_string(errno));
    Close();
    if (std::rename(draft_.Path.constData(), draft_.Target.constData()) != 0) throw EWriteError(qt_error_string(errno));
    draft_.Path.clear();
}

void WriteFile(const QString& path, ByteView data, FileAccess access) {
    AtomicFileStream file(path, access);
    file.WriteBuffer(data);
    file.Commit();
}

}  // namespace qm

#include "platform/io/temporary_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr char kRandomPart[] = "XXXXXX";
constexpr int kRandomLength = sizeof kRandomPart - 1;
constexpr int kDepthLimit = 16;

using Folder = CHandle<DIR, closedir>;

constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` in `parent` is still the folder that `handle` holds: between making or finding a folder and
// locking it, another program may have removed it, and a name may have been given to another.
bool StillNamed(int parent, const char* name, int handle) {
    struct stat held = {};
    struct stat named = {};
    return fstat(handle, &held) == 0 && fstatat(parent, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           SameFile(held, named);
}

// Empties a folder without leaving it: links are removed, never followed.
void RemoveContents(int folderHandle, int depth = 0) {
    const Folder folder(fdopendir(dup(folderHandle)));
    if (!folder) return;
    while (const dirent* entry = readdir(folder.get())) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..") continue;
        if (unlinkat(folderHandle, entry->d_name, 0) == 0 || (errno != EISDIR && errno != EPERM)) continue;
        const int inner = openat(folderHandle, entry->d_name, kOpenFolder);
        if (inner < 0) continue;
        if (depth < kDepthLimit) RemoveContents(inner, depth + 1);
        close(inner);
        unlinkat(folderHandle, entry->d_name, AT_REMOVEDIR);
    }
}

}  // namespace

TemporaryFolder::TemporaryFolder(const QString& prefix) {
    constexpr int kAttempts = 10;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        QByteArray path = QFile::encodeName(prefix) + kRandomPart;
        if (mkdtemp(path.data()) == nullptr) break;
        const int handle = open(path.constData(), kOpenFolder);
        if (handle >= 0 && flock(handle, LOCK_EX | LOCK_NB) == 0 && StillNamed(AT_FDCWD, path.constData(), handle)) {
            path_ = QFile::decodeName(path);
            lock_ = handle;
            return;
        }
        // Taken for an abandoned one, in the moment before it was locked.
        if (handle >= 0) close(handle);
    }
    const QString parent = prefix.left(prefix.lastIndexOf('/') + 1);
    throw EFCreateError(QString("Cannot create a folder in %1: %2").arg(parent, qt_error_string(errno)));
}

TemporaryFolder::~TemporaryFolder() {
    RemoveContents(lock_);
    rmdir(QFile::encodeName(path_).constData());
    close(lock_);
}

void TemporaryFolder::RemoveAbandoned(const QString& prefix) {
    const QByteArray encoded = QFile::encodeName(prefix);
    const qsizetype slash = encoded.lastIndexOf('/');
    const QByteArray start = encoded.mid(slash + 1);
    const Folder parent(opendir(slash < 0 ? "." : encoded.left(slash + 1).constData()));
    if (!parent) return;
    const int parentHandle = dirfd(parent.get());
    while (const dirent* entry = readdir(parent.get())) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(start) || name.size() != start.size() + kRandomLength) continue;
        const int handle = openat(parentHandle, entry->d_name, kOpenFolder);
        if (handle < 0) continue;
        const ScopeExit closing([handle] { close(handle); });
        struct stat status = {};
        if (fstat(handle, &status) != 0 || status.st_uid != geteuid()) continue;
        // A living program holds its folders locked; the lock goes with the program however it ends.
        if (flock(handle, LOCK_EX | LOCK_NB) != 0 || !StillNamed(parentHandle, entry->d_name, handle)) continue;
        RemoveContents(handle);
        unlinkat(parentHandle, entry->d_name, AT_REMOVEDIR);
    }
}

}  // namespace qm

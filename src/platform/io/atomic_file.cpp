#include "platform/io/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>

#include "platform/scoped.h"

namespace qm {
namespace {

constexpr char kDraftSuffix[] = ".tmp";

// Also follows a link whose target does not exist yet.
QByteArray FollowLinks(QString path) {
    constexpr int kMostLinks = 40;
    for (int i = 0; i < kMostLinks && QFileInfo(path).isSymbolicLink(); ++i) path = QFileInfo(path).symLinkTarget();
    return QFile::encodeName(path);
}

// With its slash; empty for the current folder.
QByteArray FolderOf(const QByteArray& path) {
    return path.left(path.lastIndexOf('/') + 1);
}

QByteArray OpenableFolder(const QByteArray& path) {
    return path.contains('/') ? FolderOf(path) : QByteArray(".");
}

// FNV-1a, which gives the same value in every run, so that a later save finds the drafts of the same target.
std::uint64_t NameDigest(const QByteArray& name) {
    std::uint64_t digest = 0xcbf29ce484222325;
    for (const char c : name) digest = (digest ^ static_cast<std::uint8_t>(c)) * 0x100000001b3;
    return digest;
}

// The name is short whatever the target's, which may already be as long as a name can be.
QByteArray DraftPrefix(const QByteArray& target) {
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    return ".save-" + QByteArray::number(NameDigest(name), 16).rightJustified(16, '0') + '-';
}

QByteArray NewDraftPath(const QByteArray& target) {
    const QByteArray random = QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    return FolderOf(target) + DraftPrefix(target) + random + kDraftSuffix;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

using Folder = CHandle<DIR, closedir>;

// A draft that nobody holds locked was left by a writer that died; those of other users are theirs to judge.
void RemoveStaleDrafts(const QByteArray& target) {
    const Folder folder(opendir(OpenableFolder(target).constData()));
    if (!folder) return;
    const int folderHandle = dirfd(folder.get());
    const QByteArray prefix = DraftPrefix(target);
    while (const dirent* entry = readdir(folder.get())) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || !name.endsWith(kDraftSuffix)) continue;
        const int handle =
            openat(folderHandle, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (handle < 0) continue;
        const ScopeExit closing([handle] { close(handle); });
        struct stat opened = {};
        struct stat named = {};
        if (fstat(handle, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != geteuid()) continue;
        if (flock(handle, LOCK_EX | LOCK_NB) != 0) continue;
        // The name may have been given to another file since it was opened.
        if (fstatat(folderHandle, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named)) {
            unlinkat(folderHandle, entry->d_name, 0);
        }
    }
}

// The kernel links an unnamed file into its folder through its entry in /proc.
bool CanNameUnnamedFiles() {
    return access("/proc/self/fd", X_OK) == 0;
}

// A draft that no one else can see, or -1 where the file system has no such files.
int OpenUnnamedDraft(const QByteArray& target, mode_t mode) {
    if (!CanNameUnnamedFiles()) return -1;
    const int handle = open(OpenableFolder(target).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (handle >= 0) flock(handle, LOCK_EX);
    return handle;
}

// Between making the file and locking it, a save of the same target may have taken it for a dead writer's: then
// its name is gone, or given to another file, and a new draft is made.
int OpenNamedDraft(QByteArray& path, const QByteArray& target, mode_t mode) {
    constexpr int kAttempts = 10;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        path = NewDraftPath(target);
        const int handle = open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (handle < 0) return -1;
        struct stat opened = {};
        struct stat named = {};
        if (flock(handle, LOCK_EX) == 0 && fstat(handle, &opened) == 0 && lstat(path.constData(), &named) == 0 &&
            SameFile(opened, named)) {
            return handle;
        }
        close(handle);
    }
    errno = EAGAIN;
    return -1;
}

}  // namespace

AtomicFileStream::AtomicFileStream(const QString& path, FileAccess access)
    : AtomicFileStream(OpenDraft(path, access)) {}

AtomicFileStream::~AtomicFileStream() {
    if (!draft_.Path.isEmpty()) unlink(draft_.Path.constData());
}

QString AtomicFileStream::DraftNamePrefix(const QString& path) {
    return QFile::decodeName(DraftPrefix(FollowLinks(path)));
}

AtomicFileStream::Draft AtomicFileStream::OpenDraft(const QString& path, FileAccess access) {
    Draft draft{.Shown = path, .Target = FollowLinks(path)};
    const char* target = draft.Target.constData();
    if (path.isEmpty()) throw EFCreateError::For(path, ENOENT);

    struct stat old = {};
    const bool exists = stat(target, &old) == 0;
    // A pipe would wait for a reader, and a device would take half a picture: neither is a file to save.
    if (exists && S_ISDIR(old.st_mode)) throw EFCreateError::For(path, EISDIR);
    if (exists && !S_ISREG(old.st_mode)) throw EFCreateError::For(path, "It is not a regular file");
    if (exists && faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0) throw EFCreateError::For(path, errno);

    RemoveStaleDrafts(draft.Target);
    const mode_t mode = exists || access == FileAccess::OwnerOnly ? 0600 : 0666;
    draft.Handle = OpenUnnamedDraft(draft.Target, mode);
    if (draft.Handle < 0) draft.Handle = OpenNamedDraft(draft.Path, draft.Target, mode);
    if (draft.Handle < 0) throw EFCreateError::For(path, errno);

    if (exists && access == FileAccess::Usual) {
        // Not every user may give a file away, and not every file system has permissions; neither stops a save.
        [[maybe_unused]] const int ignored = fchown(draft.Handle, old.st_uid, old.st_gid);
        fchmod(draft.Handle, old.st_mode & ACCESSPERMS);
    }
    return draft;
}

void AtomicFileStream::ThrowIfWriteFailed() const {
    if (GetWriteError() != 0) throw EWriteError::For(draft_.Shown, GetWriteError());
}

// Only a complete file gets a name, and a name of the draft's own, since linking cannot replace the target.
void AtomicFileStream::NameDraft() {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(GetHandle());
    for (;;) {
        const QByteArray path = NewDraftPath(draft_.Target);
        if (linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0) {
            draft_.Path = path;
            return;
        }
        if (errno != EEXIST) throw EWriteError::For(draft_.Shown, errno);
    }
}

void AtomicFileStream::Commit() {
    ThrowIfWriteFailed();
    // The data must be on the disk before the name is, or a power cut could leave an empty file under it.
    if (fsync(GetHandle()) != 0 && errno != EINVAL) throw EWriteError::For(draft_.Shown, errno);
    if (draft_.Path.isEmpty()) NameDraft();
    // The draft stays locked until it has the target's name, so no other save takes it for a dead writer's.
    if (std::rename(draft_.Path.constData(), draft_.Target.constData()) != 0) {
        throw EWriteError::For(draft_.Shown, errno);
    }
    draft_.Path.clear();
    Close();
}

void WriteFile(const QString& path, ByteView data, FileAccess access) {
    AtomicFileStream file(path, access);
    // A write that falls short is reported by Commit, with its reason.
    file.Write(data);
    file.Commit();
}

}  // namespace qm

// Saving that never damages the old file: write beside it, then rename.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/io/file_stream.h"

namespace qm {

enum class FileAccess : std::uint8_t {
    Usual,      // the permissions of the file it replaces, else what the umask gives
    OwnerOnly,  // 0600
};

// The target changes only in Commit; without that call it stays as it was. The draft has no name until it is complete
// where the file system allows that; otherwise it is named for its target, and a writer killed half-way leaves it for
// the next save of that target to remove. A symbolic link is followed, not replaced; a target that is not a regular
// file, such as a folder, a pipe or a device, is refused.
class AtomicFileStream : public THandleStream {
public:
    // Throws EFCreateError, also when the target exists and may not be written.
    explicit AtomicFileStream(const QString& path, FileAccess access = FileAccess::Usual);
    ~AtomicFileStream() override;

    // Throws EWriteError, naming the file and the reason.
    void Commit();

    // Throws EWriteError, naming the file and the reason, when a write fell short: a writer that stops at a full disk
    // may only report that it gave up.
    void ThrowIfWriteFailed() const;

    // Drafts of the target begin with this name, in the target's folder. Each is locked while its writer lives.
    static QString DraftNamePrefix(const QString& path);

private:
    struct Draft {
        int Handle = -1;
        QString Shown;      // the name as the caller gave it, for messages
        QByteArray Target;  // with links followed
        QByteArray Path;    // of the draft; empty while it has no name
    };

    explicit AtomicFileStream(Draft draft) : THandleStream(draft.Handle), draft_(std::move(draft)) {}
    static Draft OpenDraft(const QString& path, FileAccess access);
    void NameDraft();

    Draft draft_;
};

void WriteFile(const QString& path, ByteView data, FileAccess access = FileAccess::Usual);

}  // namespace qm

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

// The target changes only in Commit; without that call it stays as it was and nothing is left behind.
// A symbolic link is followed, not replaced. A device or a pipe is written directly.
class AtomicFileStream : public THandleStream {
public:
    // Throws EFCreateError, also when the target exists and may not be written.
    explicit AtomicFileStream(const QString& path, FileAccess access = FileAccess::Usual);
    ~AtomicFileStream() override;

    // Throws EWriteError.
    void Commit();

private:
    struct Draft {
        int Handle = -1;
        QByteArray Path;  // empty when the target is written directly
        QByteArray Target;
    };

    explicit AtomicFileStream(Draft draft) : THandleStream(draft.Handle), draft_(std::move(draft)) {}
    static Draft OpenDraft(const QString& path, FileAccess access);

    Draft draft_;
};

void WriteFile(const QString& path, ByteView data, FileAccess access = FileAccess::Usual);

}  // namespace qm

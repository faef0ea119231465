#include "platform/io/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <utility>

namespace qm {
namespace {

int OpenFlags(FileMode mode) {
    switch (mode) {
        case FileMode::Read: return O_RDONLY;
        case FileMode::ReadWrite: return O_RDWR;
        case FileMode::Create: return O_RDWR | O_CREAT | O_TRUNC;
        case FileMode::Append: return O_WRONLY | O_CREAT | O_APPEND;
    }
    return O_RDONLY;
}

bool IsDirectory(int handle) {
    struct stat status = {};
    return fstat(handle, &status) == 0 && S_ISDIR(status.st_mode);
}

int Open(const QString& path, FileMode mode) {
    const int flags = OpenFlags(mode);
    const int handle = open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0666);
    if (handle >= 0) {
        if (!IsDirectory(handle)) return handle;
        close(handle);
        errno = EISDIR;
    }
    if (flags & O_CREAT) throw EFCreateError::For(path, errno);
    throw EFOpenError::For(path, errno);
}

}  // namespace

THandleStream::~THandleStream() {
    if (handle_ >= 0) close(handle_);
}

std::size_t THandleStream::Read(ByteSpan buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t count = TEMP_FAILURE_RETRY(read(handle_, buffer.data() + done, buffer.size() - done));
        if (count < 0) throw EReadError(qt_error_string(errno));
        if (count == 0) break;
        done += count;
    }
    return done;
}

std::size_t THandleStream::Write(ByteView data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t count = TEMP_FAILURE_RETRY(write(handle_, data.data() + done, data.size() - done));
        if (count <= 0) {
            if (writeError_ == 0) writeError_ = count < 0 ? errno : ENOSPC;
            break;
        }
        done += count;
    }
    return done;
}

std::int64_t THandleStream::Seek(std::int64_t offset, SeekOrigin origin) {
    const std::int64_t position = origin == SeekOrigin::Current ? lseek(handle_, 0, SEEK_CUR) : 0;
    const std::int64_t size = origin == SeekOrigin::End ? GetSize() : 0;
    const std::int64_t target = lseek(handle_, SeekTarget(offset, origin, position, size), SEEK_SET);
    if (target < 0) throw EStreamError(qt_error_string(errno));
    return target;
}

std::int64_t THandleStream::GetSize() {
    struct stat status = {};
    if (fstat(handle_, &status) != 0) throw EStreamError(qt_error_string(errno));
    return status.st_size;
}

void THandleStream::SetSize(std::int64_t size) {
    if (ftruncate(handle_, size) != 0) throw EWriteError(qt_error_string(errno));
    if (GetPosition() > size) SetPosition(size);
}

void THandleStream::Close() {
    if (handle_ >= 0 && close(std::exchange(handle_, -1)) != 0 && errno != EINTR) writeError_ = errno;
    if (writeError_ != 0) throw EWriteError(qt_error_string(writeError_));
}

TFileStream::TFileStream(const QString& path, FileMode mode) : THandleStream(Open(path, mode)) {}

Bytes ReadFile(const QString& path) {
    return TFileStream(path).ReadToEnd();
}

}  // namespace qm

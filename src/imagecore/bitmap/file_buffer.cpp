#include "imagecore/bitmap/file_buffer.h"

#include <fcntl.h>

#include <cerrno>

#include "imagecore/streams/temporary_file_stream.h"
#include "platform/io/file_stream.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

// A file that was merely extended is sparse, and a full disk would show only when a row is written back.
void ReserveDiskSpace(const THandleStream& file, std::int64_t size) {
    int error = 0;
    do {
        error = posix_fallocate(file.GetHandle(), 0, size);
    } while (error == EINTR);
    if (error != 0) throw EWriteError(qt_error_string(error));
}

}  // namespace

TIEFileBuffer::TIEFileBuffer() = default;
TIEFileBuffer::~TIEFileBuffer() = default;

bool TIEFileBuffer::AllocateFile(const QString& prefix, bool useFile, std::int64_t size) {
    FreeStorage();
    try {
        if (useFile) {
            fileName_ = IETempFileName(prefix);
            stream_ = std::make_unique<TIETemporaryFileStream>(fileName_);
        } else {
            stream_ = std::make_unique<TMemoryStream>();
        }
        SetSize(size);
        return true;
    } catch (const std::exception&) {
        FreeStorage();
        return false;
    }
}

void TIEFileBuffer::FreeStorage() noexcept {
    windows_.clear();
    stream_.reset();
    fileName_.clear();
}

void TIEFileBuffer::SetSize(std::int64_t size) {
    if (!stream_) return;
    const auto* file = dynamic_cast<const THandleStream*>(stream_.get());
    if (file && size > 0) ReserveDiskSpace(*file, size);
    stream_->SetSize(size);
}

std::uint8_t* TIEFileBuffer::MapWindow(TIEDataAccess access, std::int64_t position, std::int64_t size) {
    Window window{position, Bytes(size), access};
    if (stream_ && access.Has(iedRead)) {
        stream_->SetPosition(position);
        stream_->ReadBuffer(window.buffer);
    }
    return windows_.emplace_back(std::move(window)).buffer.data();
}

void TIEFileBuffer::UnmapWindow(const void* buffer) {
    const int index = FindMapped(buffer);
    if (index < 0) return;
    const Window window = std::move(windows_[index]);
    windows_.erase(windows_.begin() + index);
    if (stream_ && window.access.Has(iedWrite)) {
        stream_->SetPosition(window.position);
        stream_->WriteBuffer(window.buffer);
    }
}

void TIEFileBuffer::UnmapAll() {
    while (!windows_.empty()) UnmapWindow(windows_.back().buffer.data());
}

int TIEFileBuffer::FindMapped(const void* buffer) const {
    // The newest window is usually the first to go.
    int index = static_cast<int>(windows_.size()) - 1;
    while (index >= 0 && windows_[index].buffer.data() != buffer) --index;
    return index;
}

void TIEFileBuffer::CopyTo(TIEFileBuffer& dest, std::int64_t position, std::int64_t size) {
    if (!IsAllocated() || !dest.IsAllocated()) return;
    UnmapAll();
    dest.UnmapAll();
    stream_->SetPosition(position);
    dest.stream_->SetPosition(position);
    dest.stream_->CopyFrom(*stream_, size);
}

}  // namespace qm

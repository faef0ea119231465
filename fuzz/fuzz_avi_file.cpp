// The AVI reader of our own: the header of the first video stream, and the frames that it decodes itself.
// Both read a file by name, so the input is written to a file that lives in memory.

#include <sys/mman.h>
#include <unistd.h>

#include "imagecore/bitmap/bitmap.h"
#include "imageio/video/avi_frames.h"
#include "imageio/video/avi_header.h"

namespace {

// Answers the file's name, or nothing if it could not be written whole.
std::optional<QString> WriteToMemoryFile(int file, const std::uint8_t* data, std::size_t size) {
    if (ftruncate(file, 0) != 0 || lseek(file, 0, SEEK_SET) != 0) return std::nullopt;
    for (std::size_t done = 0; done < size;) {
        const ssize_t written = write(file, data + done, size - done);
        if (written <= 0) return std::nullopt;
        done += static_cast<std::size_t>(written);
    }
    return QString("/proc/self/fd/%1").arg(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int file = memfd_create("avi", 0);
    const auto name = WriteToMemoryFile(file, data, size);
    if (!name) return 0;
    qm::ReadAviStreamInfo(*name);
    if (const auto frames = qm::AviFrames::Open(*name)) {
        qm::TIEBitmap bitmap;
        const int last = frames->Stream.Length - 1;
        for (const int index : {0, 1, last / 2, last, last + 1}) frames->Read(index, bitmap);
    }
    return 0;
}

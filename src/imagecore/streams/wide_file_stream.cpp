#include "imagecore/streams/wide_file_stream.h"

#include <QFileInfo>
#include <cerrno>

namespace qm {
namespace {

FileMode ToFileMode(const QString& fileName, std::uint16_t mode) {
    if (mode == fmCreate) return FileMode::Create;
    const int access = mode & 0x03;
    const int sharing = mode & 0xF0;
    if (access > fmOpenReadWrite || sharing > fmShareDenyNone) {
        throw EFOpenError(QString("Cannot open file \"%1\". %2")
                              .arg(QFileInfo(fileName).absoluteFilePath(), qt_error_string(EINVAL)));
    }
    return access == fmOpenRead ? FileMode::Read : FileMode::ReadWrite;
}

}  // namespace

TIEWideFileStream::TIEWideFileStream(const QString& fileName, std::uint16_t mode)
    : TFileStream(fileName, ToFileMode(fileName, mode)) {}

}  // namespace qm

#include "imagecore/streams/temporary_file_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <climits>

#include "imagecore/encoding/text_conversions.h"
#include "imagecore/library/settings.h"
#include "imagecore/streams/file_names.h"

namespace qm {
namespace {

int CreateNameless(const QString& fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    const int handle = open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (handle < 0) throw EInOutError("Unable to create " + fileName);
    unlink(path.constData());
    return handle;
}

}  // namespace

QString TemporaryFileDirectory() {
    const QString directory = IETempDirectory.isEmpty() ? QDir::tempPath() : IETempDirectory;
    return directory.endsWith('/') ? directory : directory + '/';
}

QString IETempFileName(const QString& prefix, const QString& directory) {
    while (true) {
        QString name = directory + prefix + '-' + IEIntToHex(QRandomGenerator::global()->bounded(INT_MAX), 8) + ".tmp";
        if (!IEFileExists(name)) return name;
    }
}

TIETemporaryFileStream::TIETemporaryFileStream(const QString& fileName) : THandleStream(CreateNameless(fileName)) {}

}  // namespace qm

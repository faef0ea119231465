#include "imagecore/streams/file_names.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "imagecore/library/settings.h"

namespace qm {

bool IEFileExists(const QString& fileName) {
    if (IEUseRtlFileExists) {
        std::error_code ignored;
        const auto status = std::filesystem::status(QFile::encodeName(fileName).toStdString(), ignored);
        return exists(status) && !is_directory(status);
    }
    const QFileInfo info(fileName);
    return info.exists() && !info.isDir();
}

std::int64_t IEFileSize(const QString& fileName) {
    return IEFileExists(fileName) ? QFileInfo(fileName).size() : -1;
}

QString IEExtractFileExt(const QString& fileName, bool withDot) {
    const QString name = IEExtractFileNameW(fileName);
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(withDot ? dot : dot + 1).toLower();
}

QString IEExtractFilePathW(const QString& fileName) {
    return fileName.left(fileName.lastIndexOf('/') + 1);
}

QString IEExtractFileNameW(const QString& fileName) {
    return fileName.mid(fileName.lastIndexOf('/') + 1);
}

}  // namespace qm

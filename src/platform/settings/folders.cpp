#include "platform/settings/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qm {

QString ExePath() {
    static const QString path = QFileInfo("/proc/self/exe").canonicalFilePath();
    return path;
}

QString ExeFolder() {
    return QFileInfo(ExePath()).path();
}

QString UserConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString ProductConfigFolder() {
    return UserConfigFolder() + "/Brelvana/Quillomark";
}

QString FindDataFile(const QString& name) {
    for (const QString& folder : {ExeFolder(), ExeFolder() + "/../share/quillomark"}) {
        QString path = QDir::cleanPath(folder + '/' + name);
        if (QFileInfo::exists(path)) return path;
    }
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, "quillomark/" + name);
}

QString GetTempFolder() {
    const QString folder = QDir::tempPath();
    return folder.endsWith('/') ? folder : folder + '/';
}

}  // namespace qm

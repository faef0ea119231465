#include "platform/settings/autostart.h"

#include <QFile>

#include "platform/settings/folders.h"
#include "platform/settings/ini_file.h"

namespace qm {
namespace {

// An argument is quoted once for the command line and then escaped again as a string value.
QString ExecArgument(const QString& argument) {
    QString quoted = argument;
    for (const QChar reserved : QStringView(u"\\\"`$")) quoted.replace(reserved, QString('\\') + reserved);
    return '"' + quoted.replace('\\', "\\\\").replace('\n', "\\n").replace('%', "%%") + '"';
}

}  // namespace

AutostartEntry::AutostartEntry(const QString& name) : path_(UserConfigFolder() + "/autostart/" + name + ".desktop") {}

bool AutostartEntry::Exists() const {
    return QFile::exists(path_);
}

void AutostartEntry::Write(const QString& title, const QString& program) const {
    const QString entry = "[Desktop Entry]\nType=Application\nName=" + title + "\nExec=" + ExecArgument(program) + '\n';
    SaveSettingsText(path_, entry);
}

void AutostartEntry::Remove() const {
    QFile::remove(path_);
}

}  // namespace qm

#include "platform/settings/autostart.h"

#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "platform/errors.h"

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
    WriteSettingsText(path_, entry);
}

void AutostartEntry::Remove() const {
    if (unlink(QFile::encodeName(path_).constData()) == 0 || errno == ENOENT) return;
    const int reason = errno;
    throw EStreamError(QString("Cannot delete file \"%1\". %2").arg(path_, qt_error_string(reason)));
}

}  // namespace qm

#include "imagecore/library/debug_log.h"

#include <QDateTime>
#include <QFile>

#include "platform/errors.h"

namespace qm {

void WriteDebugLog(const QString& text) {
    AppendLogLine(IEDebugLogFileName, text);
}

void AppendLogLine(const QString& fileName, const QString& text) {
    if (fileName.isEmpty()) return;
    const QByteArray line = (QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss : ") + text + '\n').toUtf8();
    QFile file(fileName);
    if (!file.open(QIODevice::Append | QIODevice::ExistingOnly) || file.write(line) != line.size() || !file.flush()) {
        throw EInOutError(fileName + ": " + file.errorString());
    }
}

}  // namespace qm

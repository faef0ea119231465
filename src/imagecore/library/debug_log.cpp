#include "imagecore/library/debug_log.h"

#include <QDateTime>
#include <QFile>

namespace qm {

void WriteDebugLog(const QString& text) {
    AppendLogLine(IEDebugLogFileName, text);
}

void AppendLogLine(const QString& fileName, const QString& text) {
    if (fileName.isEmpty()) return;
    const QByteArray line = (QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss : ") + text + '\n').toUtf8();
    // A log that cannot be written is lost, and the work that it describes goes on.
    QFile file(fileName);
    if (file.open(QIODevice::Append | QIODevice::ExistingOnly)) {
        file.write(line);
        file.flush();
    }
}

}  // namespace qm

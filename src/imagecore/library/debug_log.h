// The library's optional debug log.
#pragma once

#include <QString>

namespace qm {

// The log is off while this is empty.
inline QString IEDebugLogFileName;

// Appends the date, the time and `text` as one line. The file is never created, and nothing is raised: a line that
// cannot be written is dropped.
void WriteDebugLog(const QString& text);

// The same for any log; nothing happens when `fileName` is empty.
void AppendLogLine(const QString& fileName, const QString& text);

}  // namespace qm

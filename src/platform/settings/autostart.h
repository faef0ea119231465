// Starting with the user's session, by an entry as the XDG Autostart standard defines it.
#pragma once

#include <QString>

namespace qm {

class AutostartEntry {
public:
    explicit AutostartEntry(const QString& name);

    // Whatever the entry holds.
    bool Exists() const;

    // Both throw EStreamError, whose message names the file and the reason.
    void Write(const QString& title, const QString& program) const;
    void Remove() const;

private:
    QString path_;
};

}  // namespace qm

// Handing an address to the user's browser, mail client or file manager.
#pragma once

#include <QUrl>

namespace qm {

// Does not wait for the other program. False when none could be started.
bool ShellOpen(const QUrl& address);

}  // namespace qm

#include "platform/shell.h"

#include <QDesktopServices>

namespace qm {

bool ShellOpen(const QUrl& address) {
    return address.isValid() && QDesktopServices::openUrl(address);
}

}  // namespace qm

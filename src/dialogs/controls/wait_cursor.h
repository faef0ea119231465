// Shows the hourglass over all windows until the end of the scope.
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace qm {

class [[nodiscard]] WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace qm

#include "platform/desktop/desktop.h"

#include <utility>

#include "platform/desktop/x11/x11_desktop.h"
#include "platform/waiting.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

// Four equal grabs span three frames of an animation at 60 Hz.
constexpr auto kSettleInterval = 17ms;
constexpr int kSettleRepeats = 3;
constexpr auto kSettleLimit = 800ms;

struct OpenedDesktop {
    std::unique_ptr<Desktop> Instance;
    QString Obstacle;
};

OpenedDesktop Open() {
    const QString needsX11 = "Quillomark needs an X11 session to capture the screen, ";
    const bool waylandSession =
        qEnvironmentVariable("XDG_SESSION_TYPE") == "wayland" && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    auto connection = x11::Connection::Open();
    // Under Wayland the X server sees only its own clients, and its screen reads as black.
    if (waylandSession || (connection && connection->HasExtension("XWAYLAND"))) {
        return {nullptr, needsX11 + "and this one is Wayland.\nPlease choose an X11 session when you log in."};
    }
    if (!connection) return {nullptr, needsX11 + "and no X11 display could be opened."};
    return {std::make_unique<x11::X11Desktop>(std::move(connection)), {}};
}

const OpenedDesktop& Opened() {
    static const OpenedDesktop opened = Open();
    return opened;
}

}  // namespace

Desktop* Desktop::Get() {
    return Opened().Instance.get();
}

QString Desktop::GetObstacle() {
    return Opened().Obstacle;
}

QImage Desktop::GrabSettled(const QRect& area) {
    QImage last;
    int repeats = 0;
    const auto settled = [&] {
        QImage now = Grab(area);
        repeats = now == last ? repeats + 1 : 0;
        last = std::move(now);
        return repeats >= kSettleRepeats;
    };
    WaitUntil(settled, kSettleLimit, kSettleInterval);
    return last;
}

}  // namespace qm

#include "app/windows/placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/arithmetic.h"
#include "platform/desktop/desktop.h"
#include "platform/settings/registry.h"
#include "platform/waiting.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

constexpr int kForegroundAttempts = 10;
constexpr auto kForegroundRetry = 100ms;

// As it is stored: in pixels of the screen, whatever the desktop's scale.
struct TFormPosition {
    static constexpr std::int32_t kMaximized = -999;  // as Top

    std::int32_t Left;
    std::int32_t Top;
    std::int32_t Width;
    std::int32_t Height;
};
static_assert(sizeof(TFormPosition) == 16);

// Within what a window system can count, and what memory can hold.
bool IsPlausible(const TFormPosition& position) {
    constexpr int kLimit = 16384;
    const auto within = [](int value, int least) { return value >= least && value <= kLimit; };
    return within(position.Left, -kLimit) && within(position.Top, -kLimit) && within(position.Width, 1) &&
           within(position.Height, 1);
}

}  // namespace

void BringToForeground(QWidget& form) {
    form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
    form.show();
    form.raise();
    form.activateWindow();

    Desktop* desktop = Desktop::Get();
    if (desktop == nullptr) return;
    // While one of the form's dialogs is open, the focus goes there.
    const auto oursIsActive = [&] {
        const auto active = desktop->GetActiveWindow();
        return active && QWidget::find(active->Id) != nullptr;
    };
    for (int attempt = 0; attempt < kForegroundAttempts; ++attempt) {
        desktop->RequestForeground(form.winId());
        if (WaitUntil(oursIsActive, kForegroundRetry)) return;
    }
}

void CenterOverForm(const QWidget& reference, QWidget& form) {
    if (!form.testAttribute(Qt::WA_Resized)) form.adjustSize();
    const QRect screen = reference.screen()->geometry();
    const QRect over = reference.frameGeometry();
    const QSize size = form.frameSize();
    const auto centered = [](int start, int room, int length, int screenStart, int screenLength) {
        return std::min(std::max(start + (room - length) / 2, screenStart), screenStart + screenLength - length);
    };
    form.move(centered(over.x(), over.width(), size.width(), screen.x(), screen.width()),
              centered(over.y(), over.height(), size.height(), screen.y(), screen.height()));
}

void LoadFormPosition(QWidget& form, const QString& keyPath) {
    const auto stored = Registry().ReadBinary(keyPath, form.objectName());
    if (!stored || stored->size() != sizeof(TFormPosition)) return;
    TFormPosition position{};
    std::memcpy(&position, stored->data(), sizeof position);
    if (!IsPlausible(position)) return;

    const auto logical = [ratio = form.devicePixelRatioF()](int pixels) { return Round(pixels / ratio); };
    if (position.Top == TFormPosition::kMaximized) {
        form.resize(logical(position.Width), form.height());
        form.setWindowState(Qt::WindowMaximized);
        return;
    }
    form.move(logical(position.Left), logical(position.Top));
    form.resize(logical(position.Width), logical(position.Height));
}

void SaveFormPosition(const QWidget& form, const QString& keyPath) {
    const auto pixels = [ratio = form.devicePixelRatioF()](int logical) { return Round(logical * ratio); };
    const TFormPosition position{pixels(form.x()), form.isMaximized() ? TFormPosition::kMaximized : pixels(form.y()),
                                 pixels(form.width()), pixels(form.height())};
    Registry registry;
    registry.WriteBinary(keyPath, form.objectName(),
                         std::bit_cast<std::array<std::uint8_t, sizeof position>>(position));
    registry.Save();
}

}  // namespace qm

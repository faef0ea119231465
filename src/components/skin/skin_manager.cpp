#include "components/skin/skin_manager.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>

#include "components/skin/skin_menu.h"

namespace qm {
namespace {

bool CanSkinOtherForms(const TSkinMenu* menu) {
    return menu->GetActive() && !menu->GetDisableSubclassing();
}

}  // namespace

std::shared_ptr<TSkinMenuManager> CreateSkinMenuManager() {
    static std::weak_ptr<TSkinMenuManager> current;
    auto manager = current.lock();
    if (!manager) current = manager = std::make_shared<TSkinMenuManager>();
    return manager;
}

TSkinMenuManager::TSkinMenuManager() {
    qApp->installEventFilter(this);
}

void TSkinMenuManager::Forget(TSkinMenu& menu) {
    std::erase(menus_, &menu);
    if (skinningMenu_ != &menu) return;
    skinningMenu_ = nullptr;
    // The departing skin's form may be half destroyed, so the hand-over waits for that to end.
    QMetaObject::invokeMethod(this, &TSkinMenuManager::ChooseSkinningMenu, Qt::QueuedConnection);
}

void TSkinMenuManager::ChooseSkinningMenu() {
    if (!skinningMenu_ || !CanSkinOtherForms(skinningMenu_)) {
        if (skinningMenu_) skinningMenu_->ReleaseOtherForms();
        const auto able = std::ranges::find_if(menus_, CanSkinOtherForms);
        skinningMenu_ = able == menus_.end() ? nullptr : *able;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->testAttribute(Qt::WA_WState_Polished)) SkinWindow(*window);
    }
}

TSkinMenu* TSkinMenuManager::MenuFor(QWidget& widget) const {
    const QWidget* form = skin::FormOf(widget);
    for (TSkinMenu* menu : menus_) {
        QWidget* owner = menu->GetForm();
        if (owner && (owner == form || (owner->window() == form && owner->isAncestorOf(&widget)))) {
            return menu->GetActive() ? menu : nullptr;
        }
    }
    return GetTag(form) == kTagUnskinned ? nullptr : skinningMenu_;
}

void TSkinMenuManager::SkinWindow(QWidget& window) const {
    for (QWidget* widget : window.findChildren<QWidget*>() + QWidgetList{&window}) {
        if (widget->window() != &window) continue;
        if (TSkinMenu* menu = MenuFor(*widget)) menu->ApplyToComponent(*widget, true);
    }
}

// A window is polished before it is first measured; what it has gained since then is caught when it is shown.
bool TSkinMenuManager::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() != QEvent::Polish && event->type() != QEvent::Show) || !watched->isWidgetType()) return false;
    auto& widget = static_cast<QWidget&>(*watched);
    if (widget.isWindow()) {
        SkinWindow(widget);
    } else if (TSkinMenu* menu = MenuFor(widget); menu && menu->AutoDetect) {
        menu->ApplyToComponent(widget, true);
    }
    return false;
}

}  // namespace qm

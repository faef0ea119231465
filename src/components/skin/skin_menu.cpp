#include "components/skin/skin_menu.h"

#include <QMenu>
#include <utility>

#include "components/skin/flat_style.h"
#include "components/skin/skin_manager.h"

namespace qm {

TSkinMenu::TSkinMenu(QWidget* form)
    : QObject(form), form_(form), style_(std::make_unique<skin::FlatStyle>()), manager_(CreateSkinMenuManager()) {
    manager_->Register(*this);
}

TSkinMenu::~TSkinMenu() {
    UnskinAll();
    manager_->Forget(*this);
}

const SkinProperties& TSkinMenu::GetProperties() const {
    return style_->GetLook().Properties;
}

const SkinColors& TSkinMenu::GetColors() const {
    return style_->GetLook().Colors;
}

void TSkinMenu::SetProperties(const SkinProperties& properties) {
    style_->SetProperties(properties);
    Reapply();
}

void TSkinMenu::SetActive(bool active) {
    if (std::exchange(active_, active) != active) Reapply();
}

void TSkinMenu::SetSkinContainers(TSkinContainers containers) {
    if (std::exchange(containers_, containers) != containers) Reapply();
}

void TSkinMenu::SetSkinControls(TSkinControls controls) {
    if (std::exchange(controls_, controls) != controls) Reapply();
}

void TSkinMenu::SetOverrideOwnerDraw(bool overrideOwnerDraw) {
    if (std::exchange(overrideOwnerDraw_, overrideOwnerDraw) != overrideOwnerDraw) Reapply();
}

void TSkinMenu::SetDisableSubclassing(bool disable) {
    if (std::exchange(disableSubclassing_, disable) != disable) manager_->ChooseSkinningMenu();
}

void TSkinMenu::Reapply() {
    UnskinAll();
    if (active_ && form_) ApplyToOwnedComponents(*form_, true);
    manager_->ChooseSkinningMenu();
}

void TSkinMenu::SkinMenuItem(QAction* item, bool recursive) {
    if (!item || !active_) return;
    for (QObject* holder : item->associatedObjects()) {
        auto* menu = qobject_cast<QMenu*>(holder);
        if (menu && menu != item->menu() && GetTag(item) != kTagUnskinned) Skin(*menu);
    }
    if (!recursive || !item->menu()) return;
    for (QAction* child : item->menu()->actions()) SkinMenuItem(child, true);
}

void TSkinMenu::ApplyToComponent(QWidget& component, bool enable) {
    if (!enable) return Unskin(component);
    if (Covers(component)) Skin(component);
}

void TSkinMenu::ApplyToOwnedComponents(QWidget& form, bool enable) {
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        if (skin::FormOf(*widget) == skin::FormOf(form)) ApplyToComponent(*widget, enable);
    }
}

bool TSkinMenu::Covers(const QWidget& widget) const {
    const auto kind = skin::KindOfControl(widget);
    if (!kind || !controls_.Has(*kind)) return false;
    if (kind == xcPopupMenu || kind == xcToolbar || kind == xcControlbar) return true;
    if (GetTag(&widget) == kTagUnskinned) return false;
    if (kind == xcMainMenu) return true;
    const QWidget* parent = widget.parentWidget();
    return !widget.isWindow() && GetTag(parent) != kTagUnskinned && containers_.Has(skin::KindOfContainer(*parent));
}

void TSkinMenu::Skin(QWidget& widget) {
    if (widget.style() == style_.get()) return;
    // On its own form a skin displaces the one that had been standing in for it.
    const bool isFlat = dynamic_cast<const skin::FlatStyle*>(widget.style()) != nullptr;
    const bool mayReplace = isFlat ? skin::FormOf(widget) == form_ : overrideOwnerDraw_;
    if (widget.testAttribute(Qt::WA_SetStyle) && !mayReplace) return;
    widget.setStyle(style_.get());
    skinned_.removeAll(nullptr);
    skinned_.append(&widget);
}

void TSkinMenu::Unskin(QWidget& widget) {
    skinned_.removeAll(&widget);
    if (widget.style() == style_.get()) widget.setStyle(nullptr);
}

void TSkinMenu::UnskinAll() {
    for (const auto& widget : std::exchange(skinned_, {})) {
        if (widget) Unskin(*widget);
    }
}

void TSkinMenu::ReleaseOtherForms() {
    for (const auto& widget : QList(skinned_)) {
        if (widget && (!form_ || skin::FormOf(*widget) != skin::FormOf(*form_))) Unskin(*widget);
    }
}

}  // namespace qm

// Gives the menus, tool bars and standard controls of a form the program's flat look.
#pragma once

#include <QAction>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "components/skin/skin_look.h"
#include "components/skin/skin_targets.h"
#include "components/tag.h"

namespace qm {
namespace skin {
class FlatStyle;
}
class TSkinMenuManager;

// The form is skinned when the skin is switched on and again whenever the form is shown. The first active skin of the
// process also serves every window that has none of its own, whenever that window is made. Tags opt out: see tag.h.
class TSkinMenu : public QObject {
public:
    // The form owns the skin.
    explicit TSkinMenu(QWidget* form);
    ~TSkinMenu() override;

    // Also skins what is added to the form while it is showing.
    bool AutoDetect = false;

    QWidget* GetForm() const { return form_; }
    bool GetActive() const { return active_; }
    void SetActive(bool active);
    const SkinProperties& GetProperties() const;
    void SetProperties(const SkinProperties& properties);
    const SkinColors& GetColors() const;

    void SetSkinContainers(TSkinContainers containers);
    void SetSkinControls(TSkinControls controls);
    // Widgets that already have a style of their own keep it, unless this is on.
    void SetOverrideOwnerDraw(bool overrideOwnerDraw);
    // Keeps this skin to its own form.
    bool GetDisableSubclassing() const { return disableSubclassing_; }
    void SetDisableSubclassing(bool disable);

    // Skins the menus that hold the item, and with `recursive` those below it.
    void SkinMenuItem(QAction* item, bool recursive);
    void ApplyToComponent(QWidget& component, bool enable);
    // The widgets and menus of a form, but not its dialogs.
    void ApplyToOwnedComponents(QWidget& form, bool enable);
    // Takes the skin off every other form.
    void ReleaseOtherForms();

private:
    bool Covers(const QWidget& widget) const;
    void Skin(QWidget& widget);
    void Unskin(QWidget& widget);
    void UnskinAll();
    void Reapply();

    QWidget* form_;
    std::unique_ptr<skin::FlatStyle> style_;
    std::shared_ptr<TSkinMenuManager> manager_;
    QList<QPointer<QWidget>> skinned_;
    TSkinContainers containers_ = kAllSkinContainers;
    TSkinControls controls_ = kAllSkinControls;
    bool active_ = false;
    bool overrideOwnerDraw_ = false;
    bool disableSubclassing_ = false;
};

}  // namespace qm

// Watches the application's windows as they appear and hands each to the skin that is responsible for it.
#pragma once

#include <QObject>
#include <memory>
#include <vector>

namespace qm {

class TSkinMenu;

class TSkinMenuManager : public QObject {
public:
    TSkinMenuManager();

    void Register(TSkinMenu& menu) { menus_.push_back(&menu); }
    void Forget(TSkinMenu& menu);

    // The skin of the forms that have none of their own; it keeps that role for as long as it is able to.
    TSkinMenu* GetSkinningMenu() const { return skinningMenu_; }
    void ChooseSkinningMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSkinMenu* MenuFor(QWidget& widget) const;
    void SkinWindow(QWidget& window) const;

    std::vector<TSkinMenu*> menus_;
    TSkinMenu* skinningMenu_ = nullptr;
};

// The one manager of the process, which lives for as long as somebody holds it.
std::shared_ptr<TSkinMenuManager> CreateSkinMenuManager();

}  // namespace qm

// What the open and save dialogs share: running a window modally, placing it, and telling when it comes and goes.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "imagecore/library/languages.h"

namespace qm {

// The component outlives its window, which exists only during Execute.
class TIECommonDialog {
public:
    // The window appears over that of `owner`, which does not free the component.
    explicit TIECommonDialog(QWidget* owner = nullptr) : owner_(owner) {}
    TIECommonDialog(const TIECommonDialog&) = delete;
    TIECommonDialog& operator=(const TIECommonDialog&) = delete;
    virtual ~TIECommonDialog() = default;

    // How the application shows the help for a context.
    static inline std::function<void(int context)> ApplicationHelp;

    bool Ctl3D = true;    // only stored
    int HelpContext = 0;  // 0: none
    TMsgLanguage MsgLanguage = msSystem;
    bool ShowPlacesBar = true;
    bool ExtendedDialog = true;  // with the file's description and the zoom list

    std::function<void()> OnShow;
    std::function<void()> OnClose;

    // True when the user has confirmed.
    virtual bool Execute() = 0;

    // Null while the dialog is not running.
    QDialog* GetWindow() const { return window_; }

protected:
    QWidget* GetOwnerWindow() const;

    virtual bool RunPlatformDialog(QDialog& window);
    virtual void DoShow();
    virtual void DoClose();

    // False when there is no help to show.
    bool ShowHelp() const;
    // Runs a reaction to the window. What it throws is shown to the user, and the dialog goes on.
    void ReportingErrors(const std::function<void()>& reaction) const;

private:
    QPointer<QWidget> owner_;
    QDialog* window_ = nullptr;
};

}  // namespace qm

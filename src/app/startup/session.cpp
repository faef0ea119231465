#include "app/startup/session.h"

#include <QApplication>

#include "app/settings/gui_settings.h"
#include "app/settings/product_registry.h"
#include "app/windows/placement.h"
#include "components/tray/tray_icon.h"
#include "imageview/vector/lumivex_vect.h"

namespace qm {
namespace {

QString MainFormPositionKey() {
    return GetProductKey() + "MainFormPos";
}

}  // namespace

Session::Session(Desktop& desktop, SingleInstance& instance)
    : instance_(instance), hotKeys_(desktop.CreateHotKeys(), mainForm_.GetCaptureCommand()) {
    settings_.OnDialogShow = [this] { hotKeys_.UnregisterCaptureHotKeys(); };
    settings_.OnApply = [this] { ApplySettings(); };
}

Session::~Session() {
    instance_.StopListening();
}

int Session::Run(const QStringList& arguments) {
    LoadFormPosition(mainForm_, MainFormPositionKey());
    mainForm_.SetGuiSettings(LoadGuiSettings());
    mainForm_.InitializeEditor(arguments);
    // Only now, since a hot key could be pressed while the message about another one is shown.
    ApplySettings();
    if (!StartsInTray()) mainForm_.show();
    instance_.Listen([this] { BringToForeground(mainForm_); });

    const int status = QApplication::exec();

    hotKeys_.UnregisterCaptureHotKeys();
    SaveGuiSettings(mainForm_.GetGuiSettings());
    SaveFormPosition(mainForm_, MainFormPositionKey());
    return status;
}

void Session::ApplySettings() {
    const Settings& settings = settings_.Get();
    hotKeys_.RegisterCaptureHotKeys(settings);

    TLumivexVect& view = mainForm_.GetView();
    view.SetObjAntialias(settings.ObjectAntialiasing);
    view.SetZoomFilter(settings.ZoomFilter ? rfFastLinear : rfNone);

    TShellTrayIcon& trayIcon = mainForm_.GetTrayIcon();
    trayIcon.MinimizeToTray = settings.ShowTrayIcon;
    trayIcon.SetIconVisible(settings.ShowTrayIcon);

    mainForm_.GetShareCommands().UpdateUploadCaption();
}

bool Session::StartsInTray() const {
    return settings_.Get().ShowTrayIcon && settings_.Get().StartMinimized && TShellTrayIcon::IsTrayAvailable();
}

}  // namespace qm

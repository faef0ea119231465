// The user's stores: the options in "settings.dat" and the registry file, with the tool bars' state, the window's place
// and the recent files. A user may edit both files by hand, so either may hold anything. The input is written to both,
// read as the program reads them at start, and written back as it does at exit.

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <cstdlib>

#include "app/settings/gui_settings.h"
#include "app/settings/product_registry.h"
#include "app/settings/settings.h"
#include "app/windows/placement.h"
#include "components/recent/recent_files.h"
#include "platform/settings/folders.h"

namespace {

QString g_folder;

// As the session keeps it.
QString MainFormPositionKey() {
    return qm::GetProductKey() + "MainFormPos";
}

void Store(const QString& name, const std::uint8_t* data, std::size_t size) {
    QFile file(g_folder + '/' + name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    static int nameOnly = 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Where the stores are looked for; the user's own stay untouched. Every save is synced to its disk, so the folder
    // lies in memory where the system has a place for that.
    const QString base = QDir("/dev/shm").exists() ? "/dev/shm" : QDir::tempPath();
    static const QString home = base + "/quillomark-fuzz-" + QString::number(getpid());
    qputenv("XDG_CONFIG_HOME", home.toUtf8());
    std::atexit([] { QDir(home).removeRecursively(); });
    new QApplication(nameOnly, *argv);
    g_folder = qm::ProductConfigFolder();
    QDir().mkpath(g_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    Store("settings.dat", data, size);
    Store("registry.ini", data, size);

    const Settings settings = LoadSettings();
    const GuiSettings gui = LoadGuiSettings();
    QWidget form;
    form.setObjectName("MainForm");
    LoadFormPosition(form, MainFormPositionKey());
    {
        TMostRecentFiles recent;
        recent.SetRegPath(GetProductKey() + "\\MRU");
        recent.AddRecentFile("/tmp/a picture.qmk");
    }
    SaveSettings(settings);
    SaveGuiSettings(gui);
    SaveFormPosition(form, MainFormPositionKey());
    return 0;
}

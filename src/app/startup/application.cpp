#include "app/startup/application.h"

#include <QThread>
#include <iostream>

#include "app/product/product.h"
#include "app/windows/message_boxes.h"
#include "components/skin/platform_style.h"
#include "dialogs/dialogs_startup.h"
#include "imageio/io_startup.h"
#include "imageio/presets/preset_images.h"
#include "platform/errors.h"
#include "platform/scoped.h"
#include "specialformats/jpeg2000/jpeg2000_format.h"

namespace qm {
namespace {

std::vector<LibraryStep> LibrarySteps() {
    return {
        {Jpeg2000Initialize},
        {LumivexIOInitialization, LumivexIOFinalization},
        {IEDialogsInitialization, IEDialogsFinalization},
        {IECreatePresetImages, IEFreePresetImages},
    };
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv), library_(LibrarySteps()) {
    ApplicationExists();
    setApplicationName(AppTitle);
    setStyle(new skin::PlatformStyle);
    // The editor may be in the tray while the last visible dialog closes.
    setQuitOnLastWindowClosed(false);
}

Application::~Application() {
    Finish();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        ShowException(EOutOfMemory());
    } catch (const std::exception& error) {
        ShowException(error);
    }
    return false;
}

void Application::ShowException(const std::exception& error) {
    std::cerr << error.what() << '\n';
    const auto show = [this, message = QString::fromUtf8(error.what())] {
        if (showingException_) return;
        const ScopedValue showing(showingException_, true);
        ShowMessage(activeWindow(), message, QMessageBox::Critical);
    };
    // No box may open inside the failed event, which could be a paint event.
    const bool outsideEventLoop = QThread::currentThread() == thread() && thread()->loopLevel() == 0;
    QMetaObject::invokeMethod(this, show, outsideEventLoop ? Qt::DirectConnection : Qt::QueuedConnection);
}

}  // namespace qm

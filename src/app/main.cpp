// The program's entry: only the first start on a display runs; a later one brings that forward and ends.
#include <QApplication>
#include <cstdlib>
#include <iostream>

#include "app/startup/application.h"
#include "app/startup/session.h"
#include "app/windows/message_boxes.h"
#include "platform/allocator_tuning.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/single_instance.h"

namespace {

int RefuseToStart(int& argc, char** argv) {
    const QString reason = qm::Desktop::GetObstacle();
    std::cerr << reason.toStdString() << '\n';
    // Wayland's X server cannot be captured, but it can show this to someone who has no terminal.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        const QApplication application(argc, argv);
        qm::ShowMessage(nullptr, reason, QMessageBox::Critical);
    }
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    qm::ReturnLargeBlocksWhenFreed();
    if (qm::Desktop::Get() == nullptr) return RefuseToStart(argc, argv);

    qm::SingleInstance instance("QLMRKMutex", "QLMRKStartEvent");
    if (!instance.IsFirst()) {
        instance.PostStartMessage();
        return EXIT_SUCCESS;
    }

    qm::Application application(argc, argv);
    try {
        return qm::Session(*qm::Desktop::Get(), instance).Run(qm::Application::arguments().mid(1));
    } catch (const std::exception& error) {
        application.ShowException(error);
        return EXIT_FAILURE;
    }
}

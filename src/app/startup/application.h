// Qt's application object with the image library started, and the one handler for exceptions that nobody caught.
#pragma once

#include <QApplication>
#include <exception>
#include <thread>

#include "imagecore/library/startup.h"

namespace qm {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // From any thread. One that comes while another is shown only goes to standard error.
    void ShowException(const std::exception& error);

private:
    // Qt lists the installed fonts when the first text is measured, which takes a good part of the start-up time;
    // this has it done on another thread while the library starts and the window is built.
    std::jthread fontLister_;
    LibrarySession library_;
    bool showingException_ = false;
};

}  // namespace qm

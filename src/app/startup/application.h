// Qt's application object with the image library started, and the one handler for exceptions that nobody caught.
#pragma once

#include <QApplication>
#include <exception>

#include "imagecore/library/startup.h"

namespace qm {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // From any thread. One that comes while another is shown only goes to standard error.
    void ShowException(const std::exception& error);

private:
    LibrarySession library_;
    bool showingException_ = false;
};

}  // namespace qm

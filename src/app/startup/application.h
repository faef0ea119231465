// Qt's application object with the image library started, and the one handler for exceptions that nobody caught.
#pragma once

#include <QApplication>
#include <exception>

#include "app/startup/font_listing.h"
#include "imagecore/library/startup.h"

namespace qm {

// The fonts are listed from before the application object is made, so that part of the work comes first.
class Application : private FontListing, public QApplication {
public:
    Application(int& argc, char** argv);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // From any thread. One that comes while another is shown only goes to standard error.
    void ShowException(const std::exception& error);

private:
    LibrarySession library_;
    bool showingException_ = false;
};

}  // namespace qm

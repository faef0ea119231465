#include "app/startup/font_listing.h"

#include <dlfcn.h>

#include <QFontDatabase>

namespace qm {

FontListing::FontListing() : thread_([this] { List(); }) {}

FontListing::~FontListing() {
    if (!applicationExists_.try_wait()) {
        gaveUp_ = true;
        applicationExists_.count_down();
    }
}

void FontListing::ApplicationExists() {
    applicationExists_.count_down();
}

void FontListing::Finish() {
    if (thread_.joinable()) thread_.join();
}

void FontListing::List() {
    // Qt's font database on X11 stands on fontconfig, whose configuration files take most of the time to read.
    // The library is loaded with Qt already, and reading the configuration twice at once would only waste work.
    // Nothing of Qt's may run here before the application object exists: the thread that makes Qt's first object
    // becomes its main thread.
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"))) init();
    applicationExists_.wait();
    if (!gaveUp_) QFontDatabase::families();
}

}  // namespace qm

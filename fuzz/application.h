// The application object that text needs for its fonts.
#pragma once

#include <QGuiApplication>

namespace qm {

// It is never destroyed: among the static destructors it comes too late for Qt to free its fonts, which looks like a
// leak.
inline void StartApplication(char** arguments) {
    static int nameOnly = 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(nameOnly, arguments);
}

}  // namespace qm

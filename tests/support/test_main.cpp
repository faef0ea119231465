#include <gmock/gmock.h>

#include <QTemporaryDir>

#ifdef QUILLOMARK_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
    // Outside the virtual desktop, stay away from the user's display, clipboard and settings.
    const QTemporaryDir configuration;
    if (!qEnvironmentVariableIsSet("QUILLOMARK_VIRTUAL_DESKTOP")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qunsetenv("DISPLAY");
    }
    qputenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit());

    testing::InitGoogleMock(&argc, argv);
    const TestApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

// The yardstick for start-up and for the overlay: a Qt Widgets program with an empty main window.
// With "--picture" each line on standard input shows or hides a red picture over the whole screen.
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QSocketNotifier>

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    const QRect screen = QApplication::primaryScreen()->geometry();
    QMainWindow window;
    window.setGeometry(QRect(screen.center() - QPoint(549, 330), QSize(1098, 659)));
    window.show();
    if (!QApplication::arguments().contains("--picture")) return QApplication::exec();

    QPixmap picture(screen.size());
    picture.fill(Qt::red);
    QLabel cover(nullptr, Qt::BypassWindowManagerHint);
    cover.setPixmap(picture);
    cover.setGeometry(screen);
    const QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char character = 0;
        if (read(STDIN_FILENO, &character, 1) != 1) QApplication::exit();
        cover.setVisible(cover.isHidden());
    });
    return QApplication::exec();
}

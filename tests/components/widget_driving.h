// Looks at widgets and moves the mouse over them, without a pointer on the display.
#pragma once

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <ostream>

inline void PrintTo(const QColor& color, std::ostream* out) {
    *out << color.name(QColor::HexArgb).toStdString();
}

namespace qm::test {

inline QColor ColorAt(QWidget& widget, QPoint point) {
    return widget.grab().toImage().pixelColor(point);
}

inline void DragMouseTo(QWidget& widget, QPoint point) {
    QMouseEvent move(QEvent::MouseMove, point, widget.mapToGlobal(point), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &move);
}

template <typename Condition>
bool Eventually(Condition condition) {
    return QTest::qWaitFor(condition, 30'000);
}

}  // namespace qm::test

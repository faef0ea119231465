#include "imageview/scrolling/scroll_bars.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace qm {
namespace {

constexpr auto kFlatScrollBarStyle = R"(
    QScrollBar { background: palette(window); border: none; }
    QScrollBar::handle { background: palette(mid); min-width: 20px; min-height: 20px; }
    QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
    QScrollBar::add-page, QScrollBar::sub-page { background: none; })";

// A scroll area keeps each of its bars in a container of its own.
QAbstractScrollArea* AreaOf(const QScrollBar& bar) {
    const QWidget* container = bar.parentWidget();
    auto* area = container ? qobject_cast<QAbstractScrollArea*>(container->parentWidget()) : nullptr;
    return area && (area->horizontalScrollBar() == &bar || area->verticalScrollBar() == &bar) ? area : nullptr;
}

}  // namespace

void IESetScrollBarInfo(QScrollBar& bar, int minimum, int maximum, int page, int position) {
    bar.setPageStep(std::max(page, 1));
    IESetScrollBarRange(bar, minimum, maximum);
    IESetScrollBarPos(bar, position);
}

void IESetScrollBarRange(QScrollBar& bar, int minimum, int maximum) {
    const QSignalBlocker quiet(bar);
    bar.setRange(minimum, std::max(minimum, maximum - (bar.pageStep() - 1)));
}

void IESetScrollBarPos(QScrollBar& bar, int position) {
    const QSignalBlocker quiet(bar);
    bar.setValue(position);
}

void IEEnableScrollBar(QScrollBar& bar, bool enable) {
    bar.setEnabled(enable);
}

void IEShowScrollBar(QScrollBar& bar, bool show) {
    QAbstractScrollArea* area = AreaOf(bar);
    const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (!area) {
        bar.setVisible(show);
    } else if (bar.orientation() == Qt::Horizontal) {
        area->setHorizontalScrollBarPolicy(policy);
    } else {
        area->setVerticalScrollBarPolicy(policy);
    }
}

void IESetScrollBarsFlat(QAbstractScrollArea& area, bool flat) {
    for (QScrollBar* bar : {area.horizontalScrollBar(), area.verticalScrollBar()}) {
        bar->setStyleSheet(flat ? kFlatScrollBarStyle : "");
    }
}

}  // namespace qm

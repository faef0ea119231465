// The program's icons, which are drawn in resources/app/icons/ on a grid of 24 units.
#pragma once

#include <QIcon>
#include <QString>

namespace qm {

inline QIcon IconNamed(const QString& name) {
    return QIcon(":/app/icons/" + name + ".svg");
}

// In the sizes that title bars, trays and task switchers ask for.
QIcon AppIcon();

}  // namespace qm

// The program's icons, which are drawn in resources/app/icons/ on a grid of 24 units.
#pragma once

#include <QIcon>
#include <QString>

namespace qm {

// The drawing is read when a size of it is first shown, not when the icon is made.
QIcon IconNamed(const QString& name);

// In the sizes that title bars, trays and task switchers ask for.
QIcon AppIcon();

}  // namespace qm

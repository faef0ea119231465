#include "app/editor/window/icons.h"

namespace qm {

QIcon AppIcon() {
    const QIcon drawing = IconNamed("quillomark");
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128}) icon.addPixmap(drawing.pixmap(QSize(side, side), 1.0));
    return icon;
}

}  // namespace qm

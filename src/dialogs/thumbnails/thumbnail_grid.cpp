#include "dialogs/thumbnails/thumbnail_grid.h"

#include <algorithm>

namespace qm {

TRect ThumbnailGrid::CellRect(int index) const {
    const QSize margin = Stacked ? QSize(0, 0) : Border;
    return TRect::Sized(margin.width() + Column(index) * Pitch().width(),
                        margin.height() + Row(index) * Pitch().height(), CellSize.width(), CellSize.height());
}

QSize ThumbnailGrid::ContentSize() const {
    if (Count == 0) return Pitch();
    const int rightmost = Columns > 0 ? std::min(Columns, Count) - 1 : Count - 1;
    return QSize(CellRect(rightmost).Left, CellRect(Count - 1).Top) + Pitch();
}

int ThumbnailGrid::IndexAt(QPoint point) const {
    if (Pitch().isEmpty()) return -1;
    const int index = IndexAtCell(point.y() / Pitch().height(), point.x() / Pitch().width());
    return index >= 0 && index < Count && CellRect(index).Contains(point) ? index : -1;
}

}  // namespace qm

// Where the cells of the thumbnail view lie, in the coordinates of its whole content.
#pragma once

#include <QPoint>
#include <QSize>

#include "platform/rect.h"

namespace qm {

struct ThumbnailGrid {
    int Count = 0;
    int Columns = 0;  // 0: all cells in one row
    QSize CellSize;
    QSize Border;          // before each cell
    bool Stacked = false;  // every cell lies at the origin

    QSize Pitch() const { return CellSize + Border; }

    int Row(int index) const { return Stacked || Columns <= 0 ? 0 : index / Columns; }
    int Column(int index) const { return Stacked ? 0 : index - Row(index) * Columns; }
    int IndexAtCell(int row, int column) const { return column + row * Columns; }

    TRect CellRect(int index) const;
    QSize ContentSize() const;
    // -1 between and beside the cells.
    int IndexAt(QPoint point) const;
};

}  // namespace qm

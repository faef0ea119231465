// What a canvas outlines and fills with. The enumerations' values are stored in project files.
#pragma once

#include <QBrush>
#include <QPainter>

#include "platform/graphics/color.h"

namespace qm {

enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// The sixteen bitwise ways to combine a pen, or a source picture, with what is already there.
enum TPenMode : std::uint8_t {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor,
};

enum TBrushStyle : std::uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross,
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;  // a pen wider than 1 is always solid
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;

    friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;  // only a solid brush also fills the gaps of dashes and the ground of text

    friend bool operator==(const TBrush&, const TBrush&) = default;
};

// A value that is none of the enumeration's is taken as pmCopy, or as bsSolid.
QPainter::CompositionMode ToCompositionMode(TPenMode mode);
Qt::BrushStyle ToQtStyle(TBrushStyle style);

}  // namespace qm

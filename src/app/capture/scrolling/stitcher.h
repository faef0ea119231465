// Joins the pictures taken of a window while it scrolled into one tall picture. Pure functions.
#pragma once

#include <QImage>
#include <optional>
#include <span>

#include "app/capture/scrolling/piece_matching.h"

namespace qm {

struct ScrollPiece {
    QImage Picture;
    // Since the piece before: how far the window was scrolled, in wheel clicks or its scroll bar's units, and what
    // that did to the picture. The first piece has neither.
    double Travel = 0;
    PieceMatch Match;
};

// Pixels for one unit of travel, learnt from the steps that left no doubt; nothing before there was one.
std::optional<double> PixelsPerUnit(std::span<const ScrollPiece> pieces);

// Where the pictures leave the distance open, the travel decides: by PixelsPerUnit, else by `assumedPixelsPerUnit`.
// What does not move appears once, and a scroll bar at the right is cut off. Throws EOutOfMemory.
QImage StitchPieces(std::span<const ScrollPiece> pieces, double assumedPixelsPerUnit);

}  // namespace qm

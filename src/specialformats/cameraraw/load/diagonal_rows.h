// How the Fujifilm sensors that stand on a corner store their rows, which fixes the size of the picture they fill.
#pragma once

#include <QSize>

namespace qm::raw {

struct DiagonalRows {
    QSize Block;        // of 16-bit words, as stored
    int FirstWord = 0;  // of a stored row that holds a sample
    int LastColumn = 0;
    int Shift = 2;
};

// Sample c of stored row r lies at row LastColumn - c + r / 2 and column c + (r + 1) / 2 of the frame.
constexpr QSize DiagonalFrameSize(const DiagonalRows& rows) {
    const int rowCount = rows.Block.height();
    return {rows.LastColumn + rowCount / 2 + 1, rows.LastColumn + (rowCount - 1) / 2 + 1};
}

inline constexpr DiagonalRows kFujifilmS5000Rows{.Block = {1472, 2152}, .LastColumn = 1423};
inline constexpr DiagonalRows kFujifilmS7000Rows{.Block = {2048, 3080}, .LastColumn = 2047};
inline constexpr DiagonalRows kFujifilmF700Rows{.Block = {2944, 2168}, .FirstWord = 16, .LastColumn = 1439, .Shift = 0};

}  // namespace qm::raw

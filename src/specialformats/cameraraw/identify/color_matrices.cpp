#include "specialformats/cameraraw/identify/color_matrices.h"

#include <numeric>

namespace qm::raw {
namespace {

using Square = std::array<std::array<double, 3>, 3>;

// Gauss-Jordan elimination. It does without pivoting, which the matrices here do not need.
Square Inverse(Square matrix) {
    Square inverse{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (int pivot = 0; pivot < 3; ++pivot) {
        const double diagonal = matrix[pivot][pivot];
        for (int column = 0; column < 3; ++column) {
            matrix[pivot][column] /= diagonal;
            inverse[pivot][column] /= diagonal;
        }
        for (int row = 0; row < 3; ++row) {
            const double factor = row == pivot ? 0 : matrix[row][pivot];
            for (int column = 0; column < 3; ++column) {
                matrix[row][column] -= factor * matrix[pivot][column];
                inverse[row][column] -= factor * inverse[pivot][column];
            }
        }
    }
    return inverse;
}

}  // namespace

Matrix RawKodakDc20Matrix(float juice) {
    constexpr Matrix kVivid{{{2.25, 0.75, -1.75, -0.25}, {-0.25, 0.75, 0.75, -0.25}, {-0.25, -1.75, 0.75, 2.25}}};
    constexpr Matrix kFlat{{{1, 0, 0, 0}, {0, 0.5, 0.5, 0}, {0, 0, 0, 1}}};
    Matrix matrix;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            matrix[row][column] = juice * kVivid[row][column] + (1 - juice) * kFlat[row][column];
        }
    }
    return matrix;
}

Matrix RawFoveonMatrix(const Multipliers& balance) {
    Matrix matrix{{
        {2.034395F, -0.727533F, -0.3067457F},
        {-0.2287194F, 1.231793F, -0.0028293F},
        {-0.0086152F, -0.153336F, 1.161781F},
    }};
    for (int row = 0; row < 3; ++row) {
        for (float& entry : matrix[row]) entry *= balance[row];
    }
    return matrix;
}

// Any three filters determine a colour; this adds up the four ways to choose them.
Matrix RawFourColorMatrix() {
    constexpr std::array<std::array<double, 3>, 4> kFilterResponses{
        {{0.11, 0.86, 0.08}, {0.50, 0.29, 0.51}, {0.11, 0.92, 0.75}, {0.81, 0.98, 0.08}}};
    Matrix matrix{};
    for (int leftOut = 0; leftOut < 4; ++leftOut) {
        const auto kept = [leftOut](int index) { return index < leftOut ? index : index + 1; };
        const Square inverse =
            Inverse({kFilterResponses[kept(0)], kFilterResponses[kept(1)], kFilterResponses[kept(2)]});
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) matrix[row][kept(column)] += inverse[row][column];
        }
    }
    for (Multipliers& row : matrix) {
        const float sum = std::accumulate(row.begin(), row.end(), 0.0F);
        for (float& entry : row) entry /= sum;
    }
    return matrix;
}

}  // namespace qm::raw

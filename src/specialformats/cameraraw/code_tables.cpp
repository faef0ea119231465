#include "specialformats/cameraraw/code_tables.h"

namespace qm::raw {

// Only what we know for certain, since a guessed table decodes real files to garbage. Absent are the symbol of Nikon's
// last code, five of Canon's six tables, all of Kodak's token trees but the first, and the gradient terms.
const CodeTables& BuiltInCodeTables() {
    // clang-format off
    static const CodeTables tables{
        .Nikon = {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0,
                  5, 4, 3, 6, 2, 7, 1, 0, 8, 9, 11, 10, 12},
        .Canon = {CanonTables{.First = {0, 1, 4, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        4, 3, 5, 6, 2, 7, 1, 8, 9, 0, 10, 11, 255}}},
        .KodakTokens = {{1, 1}, {2, 3}, {3, 4}, {4, 2}, {5, 7}, {6, 5}, {7, 6}, {7, 8}},
    };
    // clang-format on
    return tables;
}

}  // namespace qm::raw

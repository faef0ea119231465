// The handles by which the mouse resizes a selection or a layer.
#pragma once

#include <cstdint>

namespace qm {

enum class Grip : std::uint8_t {
    None,
    TopLeft,
    TopRight,
    BottomRight,
    BottomLeft,
    Left,
    Right,
    Top,
    Bottom,
    Center,  // of a layer's rotation
};

// Which side of its box a grip holds: -1 the left or top one, 1 the right or bottom one, 0 neither.
struct GripSides {
    int X = 0;
    int Y = 0;

    friend constexpr bool operator==(GripSides, GripSides) = default;
};

inline constexpr GripSides kGripSides[] = {{0, 0},  {-1, -1}, {1, -1}, {1, 1}, {-1, 1},
                                           {-1, 0}, {1, 0},   {0, -1}, {0, 1}, {0, 0}};

constexpr GripSides SidesOf(Grip grip) {
    return kGripSides[static_cast<int>(grip)];
}

constexpr Grip GripHolding(GripSides sides) {
    int index = 0;
    while (kGripSides[index] != sides) ++index;
    return static_cast<Grip>(index);
}

}  // namespace qm

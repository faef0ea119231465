// The PNG members of the parameter set.
#pragma once

#include <QStringList>
#include <cstdint>
#include <tuple>

#include "platform/graphics/color.h"

namespace qm {

// Adaptive leaves the choice to the encoder, row by row.
enum class TIEPngFilter : std::uint8_t { None, Sub, Paeth, Adaptive };

struct PngParams {
    bool PNGInterlaced = false;
    TRGB PNGBackground{0, 0, 0};
    TIEPngFilter PNGFilter = TIEPngFilter::None;
    int PNGCompression = 5;  // the deflate level
    QStringList PNGTextKeys;
    QStringList PNGTextValues;  // parallel to the keys

    // What AssignSaveOptions copies.
    static constexpr std::tuple SaveOptions{&PngParams::PNGInterlaced, &PngParams::PNGFilter,
                                            &PngParams::PNGCompression};
};

}  // namespace qm

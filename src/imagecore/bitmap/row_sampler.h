// Picks pixels out of a bitmap's rows and turns them into the colours that drawing shows.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "imagecore/bitmap/bitmap.h"

namespace qm {

// Which of a bitmap's display settings apply.
struct SampleAdjustments {
    bool Levels = false;  // channel offsets and contrast, for the RGB formats
    bool Range = false;   // the display range, for the grey formats and ie24RGB
};

// The last row is remembered, so that magnifying samples each source row once. Results last until the next call.
class RowSampler {
public:
    // `columns` holds the source column of each result, all inside the bitmap, and must outlive the sampler.
    RowSampler(const TIEBitmap& source, std::span<const int> columns, SampleAdjustments adjustments = {});

    const TRGB* Colors(int row);
    // The plain bytes of an 8-bit bitmap, such as an alpha channel.
    const std::uint8_t* Samples(int row);

private:
    template <class Format>
    void RenderRow(const std::uint8_t* pixels);

    const TIEBitmap& source_;
    std::span<const int> columns_;
    bool consecutive_;
    SampleAdjustments adjustments_;
    double contrast_;
    std::array<std::array<std::uint8_t, 256>, 3> levels_{};  // red, green, blue
    int row_ = -1;
    std::vector<TRGB> colors_;
    Bytes samples_;
};

}  // namespace qm

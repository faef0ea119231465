// All the state of one decode, handed from the loader through the stages of development.
#pragma once

#include <QSize>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "metadata/progress_state.h"
#include "platform/io/byte_reader.h"
#include "specialformats/cameraraw/camera.h"
#include "specialformats/cameraraw/code_tables.h"

namespace qm::raw {

// A value for each colour index. Once the colours are converted: red, green, blue and luminance.
using Pixel = std::array<std::uint16_t, 4>;

class PixelBuffer {
public:
    explicit PixelBuffer(QSize size) : size_(size), pixels_(std::size_t{1} * size.width() * size.height()) {}

    int Width() const { return size_.width(); }
    int Height() const { return size_.height(); }
    std::span<Pixel> All() { return pixels_; }
    std::span<Pixel> operator[](int row) { return All().subspan(std::size_t{1} * row * Width(), Width()); }

private:
    QSize size_;
    std::vector<Pixel> pixels_;
};

struct RawContext : Camera {
    // In half size the four sites of a cell share a pixel; a sensor without a mosaic ignores it.
    RawContext(const Camera& camera, bool halfSize, ByteView file, const CodeTables& tables,
               TIEProgressState& progress);

    bool IsVisibleRow(int row) const { return row >= 0 && row < VisibleHeight; }
    bool IsVisibleColumn(int column) const { return column >= 0 && column < VisibleWidth; }

    // Positions count from the corner of the visible area.
    std::uint16_t& Site(int row, int column) {
        return Pixels[row >> HalfSize][column >> HalfSize][RawFilterColor(CfaPattern, row, column)];
    }
    // Keeps the low 16 bits, and drops what lies outside the visible area.
    void Store(int row, int column, int value) {
        if (IsVisibleRow(row) && IsVisibleColumn(column)) Site(row, column) = static_cast<std::uint16_t>(value);
    }

    // Loading is the first half of the work.
    void ReportRow(int row, int rowCount) { Progress.Report(row * 50 / rowCount); }

    ByteReader Source;
    const CodeTables& Tables;
    TIEProgressState& Progress;
    const int HalfSize;  // 0 or 1
    PixelBuffer Pixels;
    int Border = 0;  // pixels on every side that interpolation could not complete
    // Set for a sensor that stands on a corner: the column of that corner in the first row.
    std::optional<int> DiagonalLayout;
};

}  // namespace qm::raw

// The frames of an HD Photo file, as its TIFF-like directories list them (T.832 annex A).
#pragma once

#include <QSize>
#include <QSizeF>
#include <array>
#include <optional>
#include <vector>

#include "platform/io/stream.h"

namespace qm::jxr {

using PixelFormatId = std::array<std::uint8_t, 16>;

struct Image {
    std::uint32_t DirectoryOffset = 0;
    QSize Size;
    QSizeF Resolution;  // in dots per inch
    PixelFormatId PixelFormat{};
    std::int64_t DataOffset = 0;
    std::int64_t DataSize = 0;
    std::int64_t AlphaOffset = 0;  // of a plane of its own, or 0
    std::int64_t AlphaSize = 0;    // as listed, which is where the plane ends in files of some writers
};

struct Frame {
    Image Full;
    std::optional<Image> Preview;
};

// Of the file at the stream's position, which stays. None when it is no such file.
std::vector<Frame> ReadFrames(TStream& stream);
// Throws what keeps ReadFrames from finding the first.
void RequireFrames(TStream& stream);

}  // namespace qm::jxr

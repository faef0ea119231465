#include "specialformats/cameraraw/context.h"

#include <algorithm>

namespace qm::raw {
namespace {

// Only the smallest sensors are coded in less than a bit for each site.
QSize BufferSize(const Camera& camera, int halfSize, std::int64_t fileSize) {
    constexpr std::int64_t kSmallSensor = 1 << 20;
    const std::int64_t sites = std::int64_t{camera.VisibleWidth} * camera.VisibleHeight;
    if (sites > std::max(kSmallSensor, 8 * fileSize)) throw TruncatedInput();
    return {(camera.VisibleWidth + halfSize) >> halfSize, (camera.VisibleHeight + halfSize) >> halfSize};
}

}  // namespace

RawContext::RawContext(const Camera& camera, bool halfSize, ByteView file, const CodeTables& tables,
                       TIEProgressState& progress)
    : Camera(camera),
      Source(file, camera.Order),
      Tables(tables),
      Progress(progress),
      HalfSize(halfSize && camera.CfaPattern != 0),
      Pixels(BufferSize(camera, HalfSize, std::ssize(file))) {
    Source.Seek(SensorOffset);
}

}  // namespace qm::raw

// The pixels of a thin line, one by one.
#pragma once

#include <QPoint>
#include <functional>

#include "platform/rect.h"

namespace qm {

// Visits the pixels from `from` up to, but without, `to` that lie inside `clip`, each with its number along the whole
// line. Answers the length of the whole line. The time taken depends on the clip alone.
std::int64_t ForEachLinePixel(QPoint from, QPoint to, const TRect& clip,
                              const std::function<void(QPoint pixel, std::int64_t step)>& visit);

}  // namespace qm

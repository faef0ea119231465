// Draws the kinds that show what they measure: rulers and angles.
#pragma once

#include <optional>

#include "document/objects/painting/paint_job.h"

namespace qm {

// Between the job's corners. Without `length`, in the ruler's unit, the length is taken from the target.
void DrawRulerObject(PaintJob& job, std::optional<double> length);
// As far as its points are placed.
void DrawAngleObject(PaintJob& job);

}  // namespace qm

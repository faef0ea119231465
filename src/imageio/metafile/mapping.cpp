#include "imageio/metafile/mapping.h"

#include <algorithm>
#include <cmath>

namespace qm::metafile {
namespace {

constexpr double kInchesPerMeter = 1 / 0.0254;

double UnitsPerMeter(MapMode mode) {
    switch (mode) {
        case MapMode::HiMetric: return 100'000;
        case MapMode::LoEnglish: return 100 * kInchesPerMeter;
        case MapMode::HiEnglish: return 1000 * kInchesPerMeter;
        case MapMode::Twips: return 1440 * kInchesPerMeter;
        default: return 10'000;
    }
}

}  // namespace

void Mapping::SetMode(MapMode mode, QSizeF pixelsPerMeter) {
    if (mode < MapMode::Text || mode > MapMode::Anisotropic || mode == mode_) return;
    mode_ = mode;
    if (mode == MapMode::Text) {
        windowExtent_ = viewportExtent_ = {1, 1};
    } else if (mode != MapMode::Anisotropic) {
        windowExtent_ = {UnitsPerMeter(mode), UnitsPerMeter(mode)};
        viewportExtent_ = {pixelsPerMeter.width(), -pixelsPerMeter.height()};
    }
}

void Mapping::SetExtent(QPointF& extent, QPointF value) const {
    if (mode_ >= MapMode::Isotropic && std::isnormal(value.x()) && std::isnormal(value.y())) extent = value;
}

void Mapping::ScaleExtent(QPointF& extent, QPointF factors) const {
    SetExtent(extent, {extent.x() * factors.x(), extent.y() * factors.y()});
}

QTransform Mapping::PageToDevice() const {
    double x = viewportExtent_.x() / windowExtent_.x();
    double y = viewportExtent_.y() / windowExtent_.y();
    if (mode_ == MapMode::Isotropic) {
        const double smaller = std::min(std::abs(x), std::abs(y));
        x = std::copysign(smaller, x);
        y = std::copysign(smaller, y);
    }
    return {x, 0, 0, y, ViewportOrigin.x() - x * WindowOrigin.x(), ViewportOrigin.y() - y * WindowOrigin.y()};
}

}  // namespace qm::metafile

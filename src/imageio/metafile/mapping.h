// From a metafile's logical coordinates to the pixels of the device that it was recorded for.
#pragma once

#include <QTransform>
#include <cstdint>

namespace qm::metafile {

enum class MapMode : std::uint32_t {
    Text = 1,
    LoMetric,
    HiMetric,
    LoEnglish,
    HiEnglish,
    Twips,
    Isotropic,
    Anisotropic
};

// The world transform leads to the page, and the page's window is stretched onto the device's viewport.
class Mapping {
public:
    QTransform World;
    QPointF WindowOrigin;
    QPointF ViewportOrigin;

    void SetMode(MapMode mode, QSizeF pixelsPerMeter);

    // Extents may be negative. Only the last two modes let them be changed, and never to 0.
    void SetWindowExtent(QPointF extent) { SetExtent(windowExtent_, extent); }
    void SetViewportExtent(QPointF extent) { SetExtent(viewportExtent_, extent); }
    void ScaleWindowExtent(QPointF factors) { ScaleExtent(windowExtent_, factors); }
    void ScaleViewportExtent(QPointF factors) { ScaleExtent(viewportExtent_, factors); }

    QTransform PageToDevice() const;

private:
    void SetExtent(QPointF& extent, QPointF value) const;
    void ScaleExtent(QPointF& extent, QPointF factors) const;

    MapMode mode_ = MapMode::Text;
    QPointF windowExtent_{1, 1};
    QPointF viewportExtent_{1, 1};
};

}  // namespace qm::metafile

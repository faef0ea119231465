// The selected pixels of the current layer, held twice: as the polygons that were drawn, and as a mask.
#pragma once

#include "document/selection/grip.h"
#include "document/selection/selection_polygon.h"
#include "imagecore/mask/mask.h"
#include "platform/enum_set.h"

namespace qm {

class TIEBitmap;
class TStream;

enum TIESelectionOption : std::uint8_t {
    iesoAnimated,
    iesoSizeable,
    iesoMoveable,
    iesoFilled,      // the selected pixels are shown inverted
    iesoCutBorders,  // moving may push the selection over the edge, which cuts it
    iesoMarkOuter,   // the other pixels are shaded
    iesoCanScroll,
    iesoSelectTranspLayers,
    iesoRightButtonSelectLayers,
    iesoRightButtonTerminatePolySelect,
};
using TIESelectionOptions = EnumSet<TIESelectionOption>;

enum class SelectMode : std::uint8_t { Replace, Add };

// What the mouse is doing to the selection. Until it has finished, the polygons are ahead of the mask.
enum class SelectionActivity : std::uint8_t { None, Rectangle, Ellipse, Polygon, Lasso, Move, Resize };

// How a stored selection is brought onto the layer that is current now.
enum class SelectionFit : std::uint8_t {
    Cut,           // to the image
    MoveInside,    // when it would reach beyond the image
    FollowCanvas,  // it keeps its place on the canvas, wherever the two layers lie; only the mask is kept
};

struct RectConstraints {
    bool Square = false;
    bool KeepInside = false;  // shift it into the image rather than cut it
};

// The mask has the size of the current layer's bitmap, and all coordinates are that bitmap's.
class AreaSelection {
public:
    TIESelPolygon Polygon;
    TIEMask Mask;
    bool HasSelection = false;
    bool PolygonOutline = false;  // a rectangle was moved and its mask is yet to be rebuilt
    SelectionActivity Activity = SelectionActivity::None;

    QSize GetImageSize() const;
    // Keeps what is selected, as far as it fits.
    void SetImageSize(QSize size);

    bool IsMaskCurrent() const { return Activity == SelectionActivity::None && !PolygonOutline; }
    bool IsDrawingPolygon() const {
        return Activity == SelectionActivity::Polygon || Activity == SelectionActivity::Lasso;
    }
    // The inclusive bounding box.
    TRect GetBounds() const;

    // The value that selected pixels get in the mask.
    int GetIntensity() const { return intensity_; }
    void SetIntensity(int intensity);

    // These change the polygons; UpdateMaskFromPolygons makes the mask follow.
    void BeginPolygon(SelectMode mode);
    void AddPoint(QPoint point);
    void AddPointInside(QPoint point);
    // The corners may come in any order. A rectangle without area is ignored.
    void SelectRect(TRect corners, SelectMode mode, RectConstraints constraints = {});
    // Answers the grip that holds the same side afterwards, which is another one once it has crossed the opposite.
    Grip ResizeByGrip(Grip grip, QPoint target, const TRect& startBox, bool keepAspect);

    // Adds the polygons to the mask. When that stays empty, nothing is selected any more.
    void UpdateMaskFromPolygons();
    void RebuildMask(SelectMode mode = SelectMode::Replace);

    void SelectMagicWand(const TIEBitmap& image, QPoint point, SelectMode mode, int tolerance, bool dilate);
    void Invert();
    void Clear();

    // Of a rectangle only the polygon moves, and PolygonOutline is set.
    void MoveMask(QPoint offset, bool cut);
    void MoveBy(QPoint offset, bool cut);
    // Carries the mask over to another image, whose corner lies at `-offset` in the present one.
    void TransferTo(QSize imageSize, QPoint offset);

    // `layerPosition` is that of the current layer.
    void SaveToStream(TStream& stream, QPoint layerPosition) const;
    void LoadFromStream(TStream& stream, SelectionFit fit, QPoint layerPosition, bool cutBorders);

private:
    void ClearMask();
    void ResizeMask(QSize size);

    int intensity_ = 1;
};

}  // namespace qm

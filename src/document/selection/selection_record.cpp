// The record in which undo and gestures keep a selection.
#include <algorithm>

#include "document/record_fields.h"
#include "document/selection/area_selection.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

void RequireRemaining(TStream& stream, std::size_t bytes) {
    if (std::cmp_less(stream.GetSize() - stream.GetPosition(), bytes)) throw TruncatedInput();
}

std::vector<QPoint> ReadPoints(TStream& stream) {
    const auto count = stream.ReadValue<std::int32_t>();
    RequireRemaining(stream, CheckedSize(count, sizeof(QPoint)));
    std::vector<QPoint> points(count);
    FieldReader fields(stream);
    for (QPoint& point : points) fields(point);
    return points;
}

TIEMask ReadMask(TStream& stream, QSize size) {
    const auto bits = stream.ReadValue<std::int32_t>();
    TRect box;
    bool full = false;
    FieldReader{stream}(box, full);

    TIEMask mask;
    if (size.isEmpty()) return mask;
    if (bits != 1 && bits != 8) throw CorruptInput("Impossible depth of a selection");
    RequireRemaining(stream, CheckedSize(size.width(), size.height(), bits) / 8);
    mask.AllocateBits(size.width(), size.height(), bits);
    stream.ReadBuffer(mask.GetBits());
    mask.IsFull = full;
    if (box.Left != TIEMask::kEmptyBox) mask.SyncBoundingBox();
    return mask;
}

}  // namespace

void AreaSelection::SaveToStream(TStream& stream, QPoint layerPosition) const {
    FieldWriter fields(stream);
    fields(Mask.GetWidth(), Mask.GetHeight(), static_cast<std::int32_t>(Polygon.Points.size()));
    for (const QPoint point : Polygon.Points) fields(point);
    fields(Polygon.GetBox(), HasSelection, layerPosition);
    fields(Mask.GetBitsPerPixel(), Mask.BoxX1, Mask.BoxY1, Mask.BoxX2, Mask.BoxY2, Mask.IsFull);
    stream.WriteBuffer(Mask.GetBits());
}

void AreaSelection::LoadFromStream(TStream& stream, SelectionFit fit, QPoint layerPosition, bool cutBorders) {
    const QSize imageSize = GetImageSize();
    FieldReader fields(stream);
    QSize storedSize;
    fields(storedSize.rwidth(), storedSize.rheight());
    std::vector<QPoint> points = ReadPoints(stream);
    QPoint storedPosition;
    fields(Unused{sizeof(TRect) + sizeof(bool)}, storedPosition);  // the box and the flag follow from the rest
    Mask = ReadMask(stream, storedSize);
    Polygon.Points = std::move(points);
    Polygon.Visible = true;
    PolygonOutline = false;
    HasSelection = !Mask.IsEmpty();
    if (!HasSelection) Clear();

    if (fit == SelectionFit::FollowCanvas) return TransferTo(imageSize, storedPosition - layerPosition);
    if (fit == SelectionFit::MoveInside && HasSelection && storedSize != imageSize) {
        MoveBy({std::min(imageSize.width() - 1 - Mask.BoxX2, 0), std::min(imageSize.height() - 1 - Mask.BoxY2, 0)},
               cutBorders);
    }
    SetImageSize(imageSize);
}

}  // namespace qm

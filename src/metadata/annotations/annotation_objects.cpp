// Turns imaging annotations into the editable objects of a vector view.
#include "document/objects/object_properties.h"
#include "metadata/annotations/imaging_annotations.h"
#include "metadata/io_params.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

int AddObject(ObjectProperties& view, TIEVObjKind kind) {
    const int hobj = view.AddNewObject();
    view.SetObjKind(hobj, kind);
    return hobj;
}

int AddObjectInBounds(ObjectProperties& view, TIEVObjKind kind, const TIEImagingObject& mark) {
    const int hobj = AddObject(view, kind);
    view.SetObjRect(hobj, mark.GetBounds());
    return hobj;
}

void SetSolidPen(ObjectProperties& view, int hobj, const TIEImagingObject& mark) {
    view.SetObjPenColor(hobj, mark.GetColor1());
    view.SetObjPenStyle(hobj, psSolid);
    view.SetObjPenWidth(hobj, mark.GetLineSize());
}

void SetBrushStyles(ObjectProperties& view, int hobj, TBrushStyle style) {
    view.SetObjBrushStyle(hobj, style);
    view.SetObjMemoTextBrushStyle(hobj, style);
}

std::vector<QPoint> AbsolutePoints(const TIEImagingObject& mark) {
    const TRect bounds = mark.GetBounds();
    std::vector<QPoint> points;
    points.reserve(mark.Points.size());
    for (const QPoint point : mark.Points) {
        points.emplace_back(ClampInt(std::int64_t{bounds.Left} + point.x()),
                            ClampInt(std::int64_t{bounds.Top} + point.y()));
    }
    return points;
}

void AddLine(ObjectProperties& view, const TIEImagingObject& mark) {
    constexpr int kHighlightOpacity = 127;
    const std::vector<QPoint> points = AbsolutePoints(mark);
    const bool isStraight = mark.GetType() == ImagingMarkType::StraightLine;
    if (isStraight && points.size() < 2) return;
    const int hobj = AddObject(view, isStraight ? iokLine : iokPolyline);
    if (isStraight) {
        view.SetObjRect(hobj, {points[0].x(), points[0].y(), points[1].x(), points[1].y()});
        view.SetObjBeginShape(hobj, iesNone);
        view.SetObjEndShape(hobj, iesNone);
    } else {
        view.SetObjPolylinePoints(hobj, points);
    }
    SetSolidPen(view, hobj, mark);
    view.SetObjTransparency(hobj, mark.IsHighlighting() ? kHighlightOpacity : 255);
}

void AddRectangle(ObjectProperties& view, const TIEImagingObject& mark) {
    const int hobj = AddObjectInBounds(view, iokBox, mark);
    if (mark.GetType() == ImagingMarkType::HollowRectangle) {
        SetSolidPen(view, hobj, mark);
        SetBrushStyles(view, hobj, bsClear);
    } else {
        view.SetObjPenStyle(hobj, psClear);
        view.SetObjBrushColor(hobj, mark.GetColor1());
        SetBrushStyles(view, hobj, bsSolid);
    }
    view.SetObjBoxHighlight(hobj, mark.IsHighlighting());
}

void AddText(ObjectProperties& view, const TIEImagingObject& mark) {
    const bool isNote = mark.GetType() == ImagingMarkType::AttachedNote;
    const TLogFont font = mark.GetFont();
    const int hobj = AddObjectInBounds(view, iokMemo, mark);
    view.SetObjPenColor(hobj, isNote ? mark.GetColor2() : mark.GetColor1());
    view.SetObjBrushColor(hobj, isNote ? mark.GetColor1() : clWhite);
    SetBrushStyles(view, hobj, isNote ? bsSolid : bsClear);
    view.SetObjMemoBorderStyle(hobj, psClear);
    view.SetObjFontHeight(hobj, -Trunc(font.lfHeight * 1000.0 / TIEImagingObject::kCreationScale));
    view.SetObjFontName(hobj, font.lfFaceName);
    view.SetObjFontStyles(hobj, IELogFontToStyleFlags(font));
    view.SetObjTextAlign(hobj, iejLeft);
    view.SetObjMemoFixedFormat(hobj, true);
    view.SetObjText(hobj, mark.Text);
}

void AddMark(ObjectProperties& view, const TIEImagingObject& mark) {
    using enum ImagingMarkType;
    if (mark.IsLine()) {
        AddLine(view, mark);
    } else if (mark.IsText()) {
        AddText(view, mark);
    } else if (mark.GetType() == HollowRectangle || mark.GetType() == FilledRectangle) {
        AddRectangle(view, mark);
    } else if (mark.GetType() == EmbeddedImage) {
        view.SetObjBitmap(AddObjectInBounds(view, iokBitmap, mark), mark.Image ? &*mark.Image : nullptr);
    }
}

}  // namespace

void TIEImagingAnnot::CopyToVectorObjects(ObjectProperties* view) const {
    if (!view && Parent && Parent->OwnerIO) view = Parent->OwnerIO->AttachedObjects();
    if (!view) throw Exception("Annotations need a vector view");
    for (const TIEImagingObject& mark : Objects) AddMark(*view, mark);
}

}  // namespace qm

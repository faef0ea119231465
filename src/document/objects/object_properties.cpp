#include "document/objects/object_properties.h"

#include "document/objects/object_geometry.h"
#include "document/objects/polyline_points.h"

namespace qm {
namespace {

// Only the kinds with a direction keep their corners as given. Every other kind has them in order, as a copy, the
// streams and the mouse leave them, so that it draws the same before and after. An object without a kind yet is left
// alone, since a caller may give the corners of a line before its kind.
void KeepCornersInOrder(TIEVObjRecord& object) {
    if (object.Kind != iokNone && !object.HasDirection()) OrderCorners(object);
}

}  // namespace

int ObjectProperties::GetObjectHandle(int index) const {
    return index >= 0 && index < GetObjectsCount() ? objects_.DrawOrder()[index] : -1;
}

int ObjectProperties::AddNewObject() {
    const int hobj = objects_.AddObjectFromRecord(objects_.TemplateObject);
    RepaintObjects();
    return hobj;
}

void ObjectProperties::BringObjectToFront(int hobj, int ref) {
    objects_.BringObjectToFront(hobj, ref);
    RepaintObjects();
}

void ObjectProperties::SendObjectToBack(int hobj, int ref) {
    objects_.SendObjectToBack(hobj, ref);
    RepaintObjects();
}

void ObjectProperties::SetObjKind(int hobj, TIEVObjKind kind) {
    Record& object = objects_[hobj];
    object.Kind = kind;
    if (object.UsesFont() && !object.LogFont) object.LogFont = objects_.TemplateObject.LogFont;
    KeepCornersInOrder(object);
    Changed(hobj);
}

void ObjectProperties::SetObjRect(int hobj, const TRect& rect) {
    objects_[hobj].SetRect(rect);
    KeepCornersInOrder(objects_[hobj]);
    Changed(hobj);
}

void ObjectProperties::SetObjWidth(int hobj, int width) {
    objects_[hobj].x2 = GetObjLeft(hobj) + width - 1;
    KeepCornersInOrder(objects_[hobj]);
    Changed(hobj);
}

void ObjectProperties::SetObjHeight(int hobj, int height) {
    objects_[hobj].y2 = GetObjTop(hobj) + height - 1;
    KeepCornersInOrder(objects_[hobj]);
    Changed(hobj);
}

void ObjectProperties::SetObjLeft(int hobj, int left) {
    MoveObjectBy(objects_[hobj], {left - GetObjLeft(hobj), 0});
    Changed(hobj);
}

void ObjectProperties::SetObjTop(int hobj, int top) {
    MoveObjectBy(objects_[hobj], {0, top - GetObjTop(hobj)});
    Changed(hobj);
}

void ObjectProperties::SetObjPolylinePoints(int hobj, std::span<const QPoint> points) {
    SetPolylinePoints(objects_[hobj], points);
    RepaintObjects();
}

void ObjectProperties::AddPolylinePoint(int hobj, QPoint point) {
    qm::AddPolylinePoint(objects_[hobj], point);
    Changed(hobj);
}

void ObjectProperties::SetObjBitmap(int hobj, const TIEBitmap* picture) {
    objects_.AssignObjBitmap(hobj, picture);
    Changed(hobj);
}

void ObjectProperties::SetObjText(int hobj, QString text) {
    Set(hobj, &Record::Text, FormattedText(text.remove(u'\r')));
}

void ObjectProperties::SetObjFont(int hobj, const TFont& font) {
    objects_[hobj].LogFont = TLogFont::From(font);
    SetObjPenColor(hobj, font.Color);
}

int ObjectProperties::GetObjFontHeight(int hobj) const {
    const auto& font = objects_[hobj].LogFont;
    return font ? font->lfHeight : 0;
}

void ObjectProperties::SetObjFontHeight(int hobj, int height) {
    if (auto& font = objects_[hobj].LogFont) font->lfHeight = height;
    Changed(hobj);
}

QString ObjectProperties::GetObjFontName(int hobj) const {
    const auto& font = objects_[hobj].LogFont;
    return font ? font->lfFaceName : QString();
}

void ObjectProperties::SetObjFontName(int hobj, const QString& name) {
    if (auto& font = objects_[hobj].LogFont) font->SetFaceName(name);
    Changed(hobj);
}

TFontStyles ObjectProperties::GetObjFontStyles(int hobj) const {
    return IELogFontToStyleFlags(objects_[hobj].LogFont);
}

void ObjectProperties::SetObjFontStyles(int hobj, TFontStyles styles) {
    if (auto& font = objects_[hobj].LogFont) font->SetStyles(styles);
    Changed(hobj);
}

}  // namespace qm

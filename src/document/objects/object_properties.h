// The properties of annotation objects, addressed by handle. Setters repaint, except on the template object.
#pragma once

#include <cstdlib>
#include <span>

#include "document/objects/object_store.h"

namespace qm {

// Works on any store by itself; the vector view derives from it and supplies the repainting.
class ObjectProperties {
public:
    explicit ObjectProperties(ObjectStore& objects) : objects_(objects) {}
    virtual ~ObjectProperties() = default;

    ObjectStore& Objects() { return objects_; }
    const ObjectStore& Objects() const { return objects_; }
    // Call after changing a record directly.
    virtual void RepaintObjects() {}

    // ---- The object list

    TIEVObjRecord* GetObjRecord(int hobj) { return objects_.GetObjRecord(hobj); }
    int GetObjectsCount() const { return static_cast<int>(objects_.DrawOrder().size()); }
    // The handle at a place in the drawing order (0 is the bottom); -1 outside it.
    int GetObjectHandle(int index) const;
    TRect GetObjectsExtent() const { return objects_.GetObjectsExtent(); }
    // Adds a copy of the template.
    int AddNewObject();
    void BringObjectToFront(int hobj, int ref = -1);
    void SendObjectToBack(int hobj, int ref = -1);

    // ---- Every kind

    TIEVObjKind GetObjKind(int hobj) const { return objects_[hobj].Kind; }
    // Kinds that write text get the template's font when they have none.
    void SetObjKind(int hobj, TIEVObjKind kind);

    // Kinds without a direction, such as boxes, keep their corners in order: the rectangle comes back ordered.
    TRect GetObjRect(int hobj) const { return objects_[hobj].Rect(); }
    void SetObjRect(int hobj, const TRect& rect);
    int GetObjLeft(int hobj) const { return objects_[hobj].x1; }
    void SetObjLeft(int hobj, int left);
    int GetObjTop(int hobj) const { return objects_[hobj].y1; }
    void SetObjTop(int hobj, int top);
    void SetObjWidth(int hobj, int width);
    int GetObjHeight(int hobj) const { return std::abs(objects_[hobj].y2 - objects_[hobj].y1) + 1; }
    void SetObjHeight(int hobj, int height);

    TColor GetObjPenColor(int hobj) const { return objects_[hobj].PenColor; }
    void SetObjPenColor(int hobj, TColor color) { Set(hobj, &Record::PenColor, color); }
    void SetObjPenStyle(int hobj, TPenStyle style) { Set(hobj, &Record::PenStyle, style); }
    int GetObjPenWidth(int hobj) const { return objects_[hobj].PenWidth; }
    void SetObjPenWidth(int hobj, int width) { Set(hobj, &Record::PenWidth, width); }
    TColor GetObjBrushColor(int hobj) const { return objects_[hobj].BrushColor; }
    void SetObjBrushColor(int hobj, TColor color) { Set(hobj, &Record::BrushColor, color); }
    void SetObjBrushStyle(int hobj, TBrushStyle style) { Set(hobj, &Record::BrushStyle, style); }
    int GetObjTransparency(int hobj) const { return objects_[hobj].Transparency; }
    void SetObjTransparency(int hobj, int transparency) { Set(hobj, &Record::Transparency, transparency); }
    // The caller changes the fields and repaints.
    TIEVSoftShadow& GetObjSoftShadow(int hobj) { return objects_[hobj].SoftShadow; }

    ByteView GetObjUserData(int hobj) const { return objects_[hobj].UserData; }
    void SetObjUserData(int hobj, Bytes data) { Set(hobj, &Record::UserData, std::move(data)); }
    // How many bytes of the user data are saved with the object; none until this is called.
    void SetObjUserDataLength(int hobj, int length) { Set(hobj, &Record::UserDataLen, length); }

    // ---- Lines, boxes, polylines and pictures

    void SetObjBeginShape(int hobj, TIEShape shape) { Set(hobj, &Record::BeginShape, shape); }
    void SetObjEndShape(int hobj, TIEShape shape) { Set(hobj, &Record::EndShape, shape); }
    void SetObjBoxHighlight(int hobj, bool highlight) { Set(hobj, &Record::BoxHighlight, highlight); }
    void SetObjPolylineClosed(int hobj, bool closed) { Set(hobj, &Record::PolyClosed, closed); }
    void SetObjPolylinePoints(int hobj, std::span<const QPoint> points);
    void AddPolylinePoint(int hobj, QPoint point);
    // The object gets a copy; null removes its picture.
    void SetObjBitmap(int hobj, const TIEBitmap* picture);

    // ---- Text. The font setters other than SetObjFont do nothing for an object without a font.

    QString GetObjText(int hobj) const { return objects_[hobj].Text.Text(); }
    // Drops carriage returns, and a memo's character formats.
    void SetObjText(int hobj, QString text);
    // The font's colour becomes the pen colour.
    void SetObjFont(int hobj, const TFont& font);
    int GetObjFontHeight(int hobj) const;
    void SetObjFontHeight(int hobj, int height);
    QString GetObjFontName(int hobj) const;
    void SetObjFontName(int hobj, const QString& name);
    TFontStyles GetObjFontStyles(int hobj) const;
    void SetObjFontStyles(int hobj, TFontStyles styles);
    TIEAlignment GetObjTextAlign(int hobj) const { return objects_[hobj].TextAlign; }
    void SetObjTextAlign(int hobj, TIEAlignment align) { Set(hobj, &Record::TextAlign, align); }
    void SetObjTextAutoSize(int hobj, bool autoSize) { Set(hobj, &Record::TextAutoSize, autoSize); }

    // ---- Memos

    void SetObjMemoBorderColor(int hobj, TColor color) { Set(hobj, &Record::MemoBorderColor, color); }
    void SetObjMemoBorderStyle(int hobj, TPenStyle style) { Set(hobj, &Record::MemoBorderStyle, style); }
    void SetObjMemoTextBrushStyle(int hobj, TBrushStyle style) { Set(hobj, &Record::MemoTextBrushStyle, style); }
    void SetObjMemoFixedFormat(int hobj, bool fixed) { Set(hobj, &Record::MemoFixedFormat, fixed); }
    void SetObjMemoHasBitmap(int hobj, bool hasBitmap) { Set(hobj, &Record::MemoHasBitmap, hasBitmap); }
    void SetObjMemoMarginLeft(int hobj, double percent) { Set(hobj, &Record::MemoMarginLeft, percent); }
    void SetObjMemoMarginTop(int hobj, double percent) { Set(hobj, &Record::MemoMarginTop, percent); }
    void SetObjMemoMarginRight(int hobj, double percent) { Set(hobj, &Record::MemoMarginRight, percent); }
    void SetObjMemoMarginBottom(int hobj, double percent) { Set(hobj, &Record::MemoMarginBottom, percent); }

private:
    using Record = TIEVObjRecord;

    template <typename Field>
    void Set(int hobj, Field Record::*field, Field value) {
        objects_[hobj].*field = std::move(value);
        Changed(hobj);
    }

    void Changed(int hobj) {
        if (hobj != iehTemplate) RepaintObjects();
    }

    ObjectStore& objects_;
};

}  // namespace qm

// The annotation objects of a document: their records, drawing order, selection, pictures and template.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "document/objects/object_record.h"
#include "document/objects/picture_pool.h"

namespace qm {

// Records never move, so handles and references stay valid for as long as their objects live. The record of a removed
// object stays behind as a dead entry unless it was the last one.
class ObjectStore {
public:
    ObjectStore();
    ObjectStore(ObjectStore&&) = default;
    ObjectStore& operator=(ObjectStore&&) = default;

    // A store without objects that has this one's template and settings.
    ObjectStore EmptyCopy() const;

    // Null for iehAll, iehNone and a handle outside the store.
    TIEVObjRecord* GetObjRecord(int hobj);
    const TIEVObjRecord* GetObjRecord(int hobj) const;
    // Throws std::out_of_range where GetObjRecord gives null.
    TIEVObjRecord& operator[](int hobj);
    const TIEVObjRecord& operator[](int hobj) const;
    // iehLast as an index; any other handle as it is.
    int Resolve(int hobj) const { return hobj == iehLast ? ObjArrayCount() - 1 : hobj; }
    int ObjArrayCount() const { return static_cast<int>(objArray_.size()); }
    bool IsLive(int hobj) const;

    // Adds, on top, a copy of what the source's kind uses. Its BitmapIdx names a slot of this store's pool.
    int AddObjectFromRecord(const TIEVObjRecord& source);
    // Adds a copy to another store; a picture gets a slot of its own there.
    int CopyObjectTo(int hobj, ObjectStore& destination) const;
    void RemoveObject(int hobj);
    void RemoveAllObjects();

    // The live objects, bottom first.
    const std::vector<int>& DrawOrder() const { return drawOrder_; }
    // With a negative `ref` to the very top or bottom, else directly above or below it.
    void BringObjectToFront(int hobj, int ref);
    void SendObjectToBack(int hobj, int ref);
    // From (0, 0) to one past the largest coordinates.
    TRect GetObjectsExtent() const;

    // In the order of selection.
    const std::vector<int>& SelObjects() const { return selObjects_; }
    bool IsSelObject(int hobj) const;
    // Takes selectable objects only, and does not look for duplicates.
    void AddToSelection(int hobj);
    // True when the object was selected.
    bool RemoveFromSelection(int hobj);
    void ClearSelection() { selObjects_.clear(); }
    // Adds one object, or with iehAll each, that lies wholly inside `area`.
    void SelectObjectsInRect(int hobj, const TRect& area);

    // The object's picture, or null.
    TIEBitmap* PictureOf(const TIEVObjRecord& object) const { return BitmapPool.GetPoolBitmap(object.BitmapIdx); }
    // Gives the object a copy of a picture; null removes its picture.
    void AssignObjBitmap(int hobj, const TIEBitmap* picture);
    // Gives the object the picture of a slot.
    void AssignObjBitmapIdx(int hobj, int slot);
    // The object's picture, in a slot that it shares with no other, so that it can be changed. Null without one.
    TIEBitmap* OwnPictureOf(int hobj);
    void CompactBitmapPool();

    TIEVObjRecord TemplateObject;
    PicturePool BitmapPool;
    bool ShareBitmaps = true;           // equal pictures take one slot
    double UnitScale = 1.0;             // multiplies every measure
    ObjectProperties* Owner = nullptr;  // handed to extension objects

private:
    std::vector<int>::iterator TakeOutOfDrawOrder(int hobj, int ref);
    void ReplaceSlot(TIEVObjRecord& object, std::shared_ptr<TIEBitmap> picture);

    std::deque<TIEVObjRecord> objArray_;
    std::vector<int> drawOrder_;
    std::vector<int> selObjects_;
};

}  // namespace qm

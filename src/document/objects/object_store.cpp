#include "document/objects/object_store.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "document/objects/object_geometry.h"
#include "imagecore/bitmap/bitmap.h"
#include "imagecore/geometry/rectangles.h"
#include "platform/graphics/platform_bitmap.h"

namespace qm {
namespace {

// What a bitmap object shows until it is given a picture: a white cross on a red disc.
const TBitmap& ErrorIcon() {
    static const TBitmap icon = [] {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(214, 48, 49));
        painter.drawEllipse(2, 2, 60, 60);
        painter.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(21, 21, 43, 43);
        painter.drawLine(43, 21, 21, 43);
        painter.end();
        return TBitmap(image);
    }();
    return icon;
}

// A copy that holds nothing its kind has no use for, and nothing that belongs to the source alone.
TIEVObjRecord CopyForKind(TIEVObjRecord object) {
    object.BitmapIdx = PicturePool::kNoSlot;
    object.UserData = {};
    object.UserDataLen = 0;
    if (!object.UsesFont()) object.LogFont.reset();
    if (object.Kind != iokMemo) object.Text = FormattedText(object.HasSingleLineText() ? object.Text.Text() : "");
    if (!object.HasSingleLineText()) object.TextPath = {};
    if (!object.HasDirection()) OrderCorners(object);
    if (object.Kind != iokPolyline) {
        object.PolyPoints = {};
        object.PolyBaseRect = {};
    }
    object.Extension = object.Kind == iokExtension && object.Extension ? object.Extension->Clone() : nullptr;
    return object;
}

}  // namespace

ObjectStore::ObjectStore() {
    TemplateObject.LogFont.emplace();
    auto picture = std::make_shared<TIEBitmap>();
    picture->CopyFromTBitmap(ErrorIcon());
    TemplateObject.BitmapIdx = BitmapPool.Add(std::move(picture));
}

ObjectStore ObjectStore::EmptyCopy() const {
    ObjectStore copy;
    copy.BitmapPool = {};
    copy.TemplateObject = TemplateObject;
    copy.TemplateObject.BitmapIdx = PicturePool::kNoSlot;
    copy.AssignObjBitmap(iehTemplate, PictureOf(TemplateObject));
    copy.ShareBitmaps = ShareBitmaps;
    copy.UnitScale = UnitScale;
    copy.Owner = Owner;
    return copy;
}

const TIEVObjRecord* ObjectStore::GetObjRecord(int hobj) const {
    if (hobj == iehTemplate) return &TemplateObject;
    const int index = Resolve(hobj);
    return index >= 0 && index < ObjArrayCount() ? &objArray_[index] : nullptr;
}

TIEVObjRecord* ObjectStore::GetObjRecord(int hobj) {
    return const_cast<TIEVObjRecord*>(std::as_const(*this).GetObjRecord(hobj));
}

const TIEVObjRecord& ObjectStore::operator[](int hobj) const {
    const TIEVObjRecord* object = GetObjRecord(hobj);
    if (!object) throw std::out_of_range("No annotation object has this handle");
    return *object;
}

TIEVObjRecord& ObjectStore::operator[](int hobj) {
    return const_cast<TIEVObjRecord&>(std::as_const(*this)[hobj]);
}

bool ObjectStore::IsLive(int hobj) const {
    return std::ranges::find(drawOrder_, Resolve(hobj)) != drawOrder_.end();
}

int ObjectStore::AddObjectFromRecord(const TIEVObjRecord& source) {
    const int hobj = ObjArrayCount();
    TIEVObjRecord& object = objArray_.emplace_back(CopyForKind(source));
    drawOrder_.push_back(hobj);
    if (object.UsesPicture()) AssignObjBitmapIdx(hobj, source.BitmapIdx);
    if (object.Extension) {
        object.Extension->Owner = Owner;
        object.Extension->Record = &object;
        object.Extension->AssignHandle(hobj);
    }
    return hobj;
}

int ObjectStore::CopyObjectTo(int hobj, ObjectStore& destination) const {
    TIEVObjRecord object = (*this)[hobj];
    const TIEBitmap* picture = object.UsesPicture() ? PictureOf(object) : nullptr;
    object.BitmapIdx = PicturePool::kNoSlot;
    const int copy = destination.AddObjectFromRecord(object);
    if (picture) destination.ReplaceSlot(destination[copy], std::make_shared<TIEBitmap>(*picture));
    return copy;
}

void ObjectStore::RemoveObject(int hobj) {
    hobj = Resolve(hobj);
    if (std::erase(drawOrder_, hobj) == 0) return;
    std::erase(selObjects_, hobj);
    BitmapPool.ReleasePoolSlot(objArray_[hobj].BitmapIdx);
    objArray_[hobj] = {};
    if (hobj == ObjArrayCount() - 1) objArray_.pop_back();
}

void ObjectStore::RemoveAllObjects() {
    for (const int hobj : drawOrder_) BitmapPool.ReleasePoolSlot(objArray_[hobj].BitmapIdx);
    drawOrder_.clear();
    selObjects_.clear();
    objArray_.clear();
    CompactBitmapPool();
}

// Answers where `ref` stands afterwards, or the end when it is no live object.
std::vector<int>::iterator ObjectStore::TakeOutOfDrawOrder(int hobj, int ref) {
    std::erase(drawOrder_, hobj);
    return std::ranges::find(drawOrder_, ref);
}

void ObjectStore::BringObjectToFront(int hobj, int ref) {
    hobj = Resolve(hobj);
    if (hobj == ref || !IsLive(hobj)) return;
    const auto below = TakeOutOfDrawOrder(hobj, ref);
    drawOrder_.insert(below == drawOrder_.end() ? below : below + 1, hobj);
}

void ObjectStore::SendObjectToBack(int hobj, int ref) {
    hobj = Resolve(hobj);
    if (hobj == ref || !IsLive(hobj)) return;
    const auto above = TakeOutOfDrawOrder(hobj, ref);
    drawOrder_.insert(above == drawOrder_.end() ? drawOrder_.begin() : above, hobj);
}

TRect ObjectStore::GetObjectsExtent() const {
    TRect extent;
    for (const int hobj : drawOrder_) {
        const TRect rect = objArray_[hobj].Rect().Ordered();
        extent.Right = std::max(extent.Right, rect.Right + 1);
        extent.Bottom = std::max(extent.Bottom, rect.Bottom + 1);
    }
    return extent;
}

bool ObjectStore::IsSelObject(int hobj) const {
    return std::ranges::find(selObjects_, Resolve(hobj)) != selObjects_.end();
}

void ObjectStore::AddToSelection(int hobj) {
    hobj = Resolve(hobj);
    if (hobj >= 0 && (*this)[hobj].ObjFlags.Has(ievsSelectable)) selObjects_.push_back(hobj);
}

bool ObjectStore::RemoveFromSelection(int hobj) {
    const auto found = std::ranges::find(selObjects_, Resolve(hobj));
    if (found == selObjects_.end()) return false;
    selObjects_.erase(found);
    return true;
}

void ObjectStore::SelectObjectsInRect(int hobj, const TRect& area) {
    for (const int candidate : hobj == iehAll ? drawOrder_ : std::vector{hobj}) {
        const bool inside = IERectInsideState(area, (*this)[candidate].Rect().Ordered()) == CornersInside::All;
        if (inside && !IsSelObject(candidate)) AddToSelection(candidate);
    }
}

// The picture may be the one that the object holds now, so the old slot is released last.
void ObjectStore::AssignObjBitmap(int hobj, const TIEBitmap* picture) {
    const int equal = picture && ShareBitmaps ? BitmapPool.FindPoolBitmap(*picture) : PicturePool::kNoSlot;
    if (picture && equal == PicturePool::kNoSlot) {
        ReplaceSlot((*this)[hobj], std::make_shared<TIEBitmap>(*picture));
    } else {
        AssignObjBitmapIdx(hobj, equal);
    }
}

void ObjectStore::AssignObjBitmapIdx(int hobj, int slot) {
    TIEVObjRecord& object = (*this)[hobj];
    const TIEBitmap* picture = BitmapPool.GetPoolBitmap(slot);
    if (picture && !ShareBitmaps) return ReplaceSlot(object, std::make_shared<TIEBitmap>(*picture));
    if (picture) BitmapPool.AddUse(slot);
    BitmapPool.ReleasePoolSlot(std::exchange(object.BitmapIdx, picture ? slot : PicturePool::kNoSlot));
}

TIEBitmap* ObjectStore::OwnPictureOf(int hobj) {
    TIEVObjRecord& object = (*this)[hobj];
    const TIEBitmap* picture = PictureOf(object);
    if (picture && BitmapPool.UseCount(object.BitmapIdx) > 1)
        ReplaceSlot(object, std::make_shared<TIEBitmap>(*picture));
    return PictureOf(object);
}

void ObjectStore::ReplaceSlot(TIEVObjRecord& object, std::shared_ptr<TIEBitmap> picture) {
    BitmapPool.ReleasePoolSlot(std::exchange(object.BitmapIdx, PicturePool::kNoSlot));
    object.BitmapIdx = BitmapPool.Add(std::move(picture));
}

void ObjectStore::CompactBitmapPool() {
    const std::vector<int> newSlots = BitmapPool.Compact();
    const auto renumber = [&](TIEVObjRecord& object) {
        if (object.BitmapIdx >= 0) object.BitmapIdx = newSlots.at(object.BitmapIdx);
    };
    renumber(TemplateObject);
    std::ranges::for_each(objArray_, renumber);
}

}  // namespace qm

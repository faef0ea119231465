// The bitmap a component works on: its own, a caller's, a view's, or the one of an image control.
#pragma once

#include <QMetaObject>
#include <functional>
#include <memory>

#include "imagecore/image_host.h"

namespace qm {

class TImage;

// Attaching to one thing detaches from the others. When the view or the image control dies, the attachment falls
// back to an empty bitmap of its own.
class BitmapAttachment {
public:
    BitmapAttachment();
    BitmapAttachment(const BitmapAttachment&) = delete;
    BitmapAttachment& operator=(const BitmapAttachment&) = delete;
    ~BitmapAttachment();

    // Null only after `AttachBitmap(nullptr)`, or while the attached view shows nothing.
    TIEBitmap* Bitmap() const { return bitmap_; }
    bool OwnsBitmap() const { return own_ != nullptr; }
    ImageHost* View() const { return view_; }
    TImage* Image() const { return image_; }

    // Null gives an empty bitmap of its own.
    void AttachView(ImageHost* view);
    void AttachImage(TImage* image);
    // The bitmap stays the caller's. Null is ignored while a view or an image control is attached.
    void AttachBitmap(TIEBitmap* bitmap);

    // Picks up changes that were made to the image control's bitmap behind the component's back.
    void Synchronize();

    // Fires after the attached view has exchanged its bitmap.
    std::function<void()> OnViewBitmapChanged;

private:
    void Detach();
    void UseBitmap(TIEBitmap* bitmap);
    void UseOwnBitmap();
    void ViewBitmapChanged(bool destroying);

    std::unique_ptr<TIEBitmap> own_;
    TIEBitmap* bitmap_ = nullptr;
    ImageHost* view_ = nullptr;
    BitmapChangeEntry viewCallbackEntry_ = BitmapChangeEntry::None;
    TImage* image_ = nullptr;
    QMetaObject::Connection imageDestroyed_;
};

}  // namespace qm

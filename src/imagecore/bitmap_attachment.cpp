#include "imagecore/bitmap_attachment.h"

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/image_control.h"

namespace qm {

BitmapAttachment::BitmapAttachment() {
    UseOwnBitmap();
}

BitmapAttachment::~BitmapAttachment() {
    Detach();
}

void BitmapAttachment::AttachView(ImageHost* view) {
    Detach();
    if (!view) {
        UseOwnBitmap();
        return;
    }
    view_ = view;
    viewCallbackEntry_ = view->AddBitmapChangeEvent([this](bool destroying) { ViewBitmapChanged(destroying); });
    UseBitmap(view->GetIEBitmap());
}

void BitmapAttachment::AttachImage(TImage* image) {
    Detach();
    UseOwnBitmap();
    if (!image) return;
    image_ = image;
    imageDestroyed_ = QObject::connect(image, &QObject::destroyed, [this] { AttachImage(nullptr); });
    Synchronize();
}

void BitmapAttachment::AttachBitmap(TIEBitmap* bitmap) {
    if (!bitmap && (view_ || image_)) return;
    Detach();
    UseBitmap(bitmap);
}

void BitmapAttachment::Synchronize() {
    if (image_) bitmap_->EncapsulateTBitmap(&image_->Bitmap, false);
}

void BitmapAttachment::Detach() {
    if (view_) view_->RemoveBitmapChangeEvent(viewCallbackEntry_);
    QObject::disconnect(imageDestroyed_);
    view_ = nullptr;
    image_ = nullptr;
}

void BitmapAttachment::UseBitmap(TIEBitmap* bitmap) {
    if (bitmap != own_.get()) own_.reset();
    bitmap_ = bitmap;
}

void BitmapAttachment::UseOwnBitmap() {
    own_ = std::make_unique<TIEBitmap>();
    bitmap_ = own_.get();
}

void BitmapAttachment::ViewBitmapChanged(bool destroying) {
    if (destroying) {
        view_ = nullptr;
        UseOwnBitmap();
        return;
    }
    UseBitmap(view_->GetIEBitmap());
    if (OnViewBitmapChanged) OnViewBitmapChanged();
}

}  // namespace qm

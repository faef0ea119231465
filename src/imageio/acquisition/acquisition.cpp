// The I/O component's side of acquisition: its device client, its live video, and the hand-over of pictures.
#include "imageio/acquisition/wia_client.h"
#include "imageio/lumivex_io.h"
#include "imageio/video/direct_show.h"

namespace qm {

TIEWia& TLumivexIO::GetWia() {
    if (!wia_) {
        wia_ = std::make_unique<TIEWia>();
        wia_->OnProgress = [this](int percent) {
            DoProgress(percent);
            return !Aborting;
        };
    }
    return *wia_;
}

TIEDirectShow& TLumivexIO::GetDShow() {
    if (!dshow_) {
        dshow_ = std::make_unique<TIEDirectShow>();
        UpdateDShowNotifyWindow();
    }
    return *dshow_;
}

void TLumivexIO::UpdateDShowNotifyWindow() {
    if (dshow_) dshow_->SetNotifyWindow(dynamic_cast<VideoWindow*>(GetAttachedLumivex()));
}

TIOParamsVals* TLumivexIO::ReceiveAcquiredBitmap(TIEBitmap& bitmap) {
    if (!PrepareBitmap()) return nullptr;
    bool handled = false;
    DoAcquireBitmapEvent(bitmap, handled);
    if (handled || !GetIEBitmap()) return nullptr;
    GetIEBitmap()->Assign(bitmap);
    if (AutoAdjustDPI) AdjustDpi();
    Update();
    return &Params;
}

void TLumivexIO::DoAcquireBitmapEvent(TIEBitmap& bitmap, bool& handled) {
    if (OnAcquireBitmap) OnAcquireBitmap(bitmap, handled);
}

}  // namespace qm

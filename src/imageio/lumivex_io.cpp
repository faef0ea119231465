// The component's attachment, its events, and the frame that all its operations share.
#include "imageio/lumivex_io.h"

#include <optional>
#include <utility>

#include "document/objects/object_properties.h"
#include "imagecore/bitmap/carried_samples.h"
#include "imagecore/image_control.h"
#include "imageio/acquisition/wia_client.h"
#include "imageio/dpi_adjustment.h"
#include "imageio/io_dialogs.h"
#include "imageio/io_startup.h"
#include "imageio/video/video_file.h"
#include "platform/scoped.h"

namespace qm {

TLumivexIO::TLumivexIO() {
    EnsureImageIOInstalled();
    attachment_.OnViewBitmapChanged = [this] { ViewBitmapChanged(); };
    Params.OwnerIO = this;
    Params.ResetDefaults();
}

TLumivexIO::TLumivexIO(TIEBitmap& bitmap) : TLumivexIO() {
    AttachBitmap(&bitmap);
}

std::unique_ptr<TLumivexIO> TLumivexIO::CreateForBitmap(TIEBitmap& bitmap) {
    return std::make_unique<TLumivexIO>(bitmap);
}

TLumivexIO::~TLumivexIO() {
    WaitIoThreads();
    ForgetView();
}

void TLumivexIO::AttachBitmap(TIEBitmap* bitmap) {
    if (bitmap) ForgetView();
    attachment_.AttachBitmap(bitmap);
}

void TLumivexIO::SetAttachedLumivex(ImageHost* view) {
    ForgetView();
    // Subscribed before the attachment, so that no thread is at work on the bitmap when that lets go of it.
    if (view) {
        viewWatch_ = view->AddBitmapChangeEvent([this](bool destroying) {
            if (!destroying) return;
            WaitIoThreads(true);
            if (dshow_) dshow_->SetNotifyWindow(nullptr);
        });
    }
    attachment_.AttachView(view);
    UpdateDShowNotifyWindow();
}

void TLumivexIO::SetAttachedTImage(TImage* image) {
    ForgetView();
    attachment_.AttachImage(image);
}

void TLumivexIO::ForgetView() {
    if (dshow_) dshow_->SetNotifyWindow(nullptr);
    if (ImageHost* view = GetAttachedLumivex()) view->RemoveBitmapChangeEvent(viewWatch_);
}

void TLumivexIO::ViewBitmapChanged() {
    const ImageHost& view = *GetAttachedLumivex();
    const ScopedValue quiet(Params.ForwardDpiToView, false);
    Params.SetDpiX(view.GetDpiX());
    Params.SetDpiY(view.GetDpiY());
}

TBitmap* TLumivexIO::GetVclBitmap() {
    if (TImage* image = GetAttachedTImage()) return &image->Bitmap;
    TIEBitmap* bitmap = GetIEBitmap();
    return bitmap && bitmap->GetLocation() == ieTBitmap ? &bitmap->GetTBitmap() : nullptr;
}

std::optional<QSize> TLumivexIO::PlatformBitmapSize() {
    const TBitmap* bitmap = GetVclBitmap();
    return bitmap ? std::optional(bitmap->GetSize()) : std::nullopt;
}

TColor TLumivexIO::GetBackground() const {
    const ImageHost* view = GetAttachedLumivex();
    if (!view) return background_;
    return IsIoThread() ? viewFacts_.Background.load() : view->GetBackground();
}

void TLumivexIO::SetBackground(TColor color) {
    if (!GetAttachedLumivex()) background_ = color;
}

void TLumivexIO::SetBWConversionMethod(TIEBWConversion method) {
    bwConversionMethod_ = method;
    if (TIEBitmap* bitmap = GetIEBitmap()) bitmap->BWConversion = method;
}

bool TLumivexIO::PrepareBitmap(TIEPixelFormats formats) {
    if (!IsIoThread()) attachment_.Synchronize();
    const TIEBitmap* bitmap = GetIEBitmap();
    return bitmap && (formats.IsEmpty() || formats.Has(bitmap->GetPixelFormat()));
}

void TLumivexIO::ConvertTo24BitsUnlessBilevel() {
    TIEBitmap& bitmap = *GetIEBitmap();
    // Inks turned into colours are kept, as a load that turns them does, for a writer that can write them again.
    // Those that the load kept of this picture hold more of its file: how its coder sampled them.
    std::optional<CarriedSamples> inks;
    const CarriedSamples* loaded = Params.Carried.get();
    if (bitmap.GetPixelFormat() == ieCMYK) {
        inks = loaded && loaded->Describe(bitmap, CarriedModel::Inks) ? *loaded : KeepInks(bitmap);
    }
    if (bitmap.GetPixelFormat() != ie1g) bitmap.SetPixelFormat(ie24RGB);
    if (inks) Params.Carried = Seal(std::move(*inks), bitmap);
}

void TLumivexIO::AdjustDpi() {
    if (PrepareBitmap()) AdjustBitmapDpi(*GetIEBitmap(), Params, FilteredAdjustDPI);
}

void TLumivexIO::Update() {
    if (const TImage* image = GetAttachedTImage()) {
        GetIEBitmap()->RemoveAlphaChannel();
        image->Modified();
    }
    ImageHost* view = GetAttachedLumivex();
    if (!view) return;
    const auto refresh = [view] {
        view->Update();
        view->ImageChange();
    };
    if (!IsIoThread()) return refresh();

    if (viewDpiIsStale_.exchange(false)) {
        view->RunOnUiThread([view, x = Params.GetDpiX(), y = Params.GetDpiY()] { view->SetDPI(x, y); });
    }
    view->RunOnUiThread(refresh);
}

// The view writes its resolution back into Params, so an I/O thread keeps the news until it has done with them.
void TLumivexIO::UpdateViewDpi() {
    ImageHost* view = GetAttachedLumivex();
    if (!view) return;
    if (IsIoThread()) {
        viewDpiIsStale_ = true;
    } else {
        view->SetDPI(Params.GetDpiX(), Params.GetDpiY());
    }
}

ObjectProperties* TLumivexIO::AttachedObjects() {
    return dynamic_cast<ObjectProperties*>(GetAttachedLumivex());
}

void TLumivexIO::ForwardDpi(Qt::Orientation axis, int dpi) {
    ImageHost* view = GetAttachedLumivex();
    if (!view || IsIoThread()) return TLumivexIO::UpdateViewDpi();
    const bool isHorizontal = axis == Qt::Horizontal;
    // The view writes back both directions, in whole numbers.
    const ScopedValue exactOther(isHorizontal ? Params.ExifYResolution : Params.ExifXResolution);
    view->SetDPI(isHorizontal ? dpi : view->GetDpiX(), isHorizontal ? view->GetDpiY() : dpi);
}

void TLumivexIO::FireOnViewThread(std::function<void()> event) {
    ImageHost* view = GetAttachedLumivex();
    if (!view || !viewFacts_.HasParent || !IsIoThread()) return event();
    view->RunOnUiThread([event = std::move(event), component = std::weak_ptr(lifetime_)] {
        if (!component.expired()) event();
    });
}

void TLumivexIO::DoProgress(int percent) {
    if (!OnProgress) return;
    FireOnViewThread([this, percent] {
        if (OnProgress) OnProgress(percent);
    });
}

void TLumivexIO::DoFinishWork() {
    DoProgress(100);
    if (!OnFinishWork) return;
    FireOnViewThread([this] {
        if (OnFinishWork) OnFinishWork();
    });
}

bool TLumivexIO::Reissue(std::function<void()> call) {
    if (!AsyncMode || OwnsBitmap() || IsIoThread()) return false;
    attachment_.Synchronize();
    if (const ImageHost* view = GetAttachedLumivex()) {
        viewFacts_.Background = ColorToRGB(view->GetBackground());
        viewFacts_.HasParent = view->HasParentControl();
    }
    threads_.Start([this, call = std::move(call)] {
        try {
            call();
        } catch (...) {
            Fail(CurrentFailure());
        }
    });
    return true;
}

bool TLumivexIO::Perform(const std::function<void()>& operation) {
    if (Reissue([this, operation] { Perform(operation); })) return false;
    failureReason_.Clear();
    try {
        operation();
    } catch (...) {
        Fail(CurrentFailure());
        DoFinishWork();
        throw;
    }
    DoFinishWork();
    return true;
}

TIEProgressState TLumivexIO::BeginWork() {
    failureReason_.Clear();
    Aborting = false;
    if (cancelling_) Aborting = true;
    TIEProgressEvent report = [this](int percent) { DoProgress(percent); };
    return TIEProgressState(Aborting, std::move(report), &failureReason_);
}

QString TLumivexIO::FailureReason() const {
    return Aborting ? failureReason_.Text() : QString();
}

void TLumivexIO::Fail(const QString& reason) {
    failureReason_.Tell(reason);
    Aborting = true;
}

void TLumivexIO::Refuse(const QString& reason) {
    failureReason_.Clear();
    Fail(reason);
}

void TLumivexIO::FailAndFinish(const QString& reason) {
    Refuse(reason);
    DoFinishWork();
}

void TLumivexIO::WaitIoThreads(bool setAborting) {
    if (!setAborting) return threads_.Wait();
    cancelling_ = true;
    Aborting = true;
    threads_.Wait();
    cancelling_ = false;
}

bool TLumivexIO::DoPreviews(DialogPages pages) {
    bool handled = false;
    if (OnDoPreviews) OnDoPreviews(handled);
    if (handled) return true;
    if (!PrepareBitmap()) return false;
    ConvertTo24BitsUnlessBilevel();
    const bool accepted = IODialogs::Instance().ShowParamsDialog(*this, pages).Accepted;
    Update();
    return accepted;
}

}  // namespace qm

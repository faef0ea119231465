// The image view's life, its image, and its companions.
#include "imageview/view/lumivex_view.h"

#include "imagecore/bitmap/platform_bitmaps.h"
#include "imagecore/library/settings.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imageio/io_startup.h"
#include "imageio/lumivex_io.h"
#include "imageview/gestures/view_gestures.h"
#include "imageview/transitions/transition_effects.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr QSize kInitialSize{105, 105};
constexpr int kAutoScrollInterval = 30;  // ms
constexpr int kSmoothScrollInterval = 30;

}  // namespace

TLumivexView::TLumivexView(QWidget* parent)
    : TIEView(parent), gestures_(std::make_unique<ViewGestures>(*this, pointer_)) {
    EnsureImageIOInstalled();  // for the pictures inside layer and object streams
    document_.GetImage().SetLocation(ieTBitmap);
    backBuffer_.SetLocation(ieTBitmap);
    backBuffer_.AllocateOrThrow(10, 10, ie24RGB);

    outlineTimer_.setInterval(kOutlineInterval);
    outlineTimer_.callOnTimeout([this] { OutlineTick(); });
    autoScrollTimer_.setInterval(kAutoScrollInterval);
    autoScrollTimer_.callOnTimeout([this] { AutoScrollStep(); });
    smoothScrollTimer_.setInterval(kSmoothScrollInterval);
    smoothScrollTimer_.callOnTimeout([this] { SmoothScrollStep(); });
    ConnectScrollBars();

    resize(kInitialSize);
    RestoreCursor();
    SetDPI(IEDefaultDpiX, IEDefaultDpiY);
    TLumivexView::Update();
}

TLumivexView::~TLumivexView() {
    transition_.reset();
    io_.reset();
    proc_.reset();
    ReleaseSubscribers();
}

QString TLumivexView::GetLumivexVersion() {
    return QStringLiteral("3.1.1a");
}

QSize TLumivexView::sizeHint() const {
    return kInitialSize;
}

void TLumivexView::DocumentChanged() {
    TIEView::SetBackground(document_.Background);
    CallBitmapChangeEvents();
    Update();
}

void TLumivexView::ChangeDocument(const std::function<void()>& change) {
    try {
        change();
    } catch (...) {
        DocumentChanged();
        throw;
    }
    DocumentChanged();
}

TBitmap* TLumivexView::GetBitmap() {
    TIEBitmap& image = document_.GetImage();
    const bool mayMove = legacyBitmap_ && GetCurrentLayer().OwnsBitmap() && PlatformFormatOf(image.GetPixelFormat());
    return mayMove || image.GetLocation() == ieTBitmap ? &image.GetTBitmap() : nullptr;
}

void TLumivexView::SetLegacyBitmap(bool legacy) {
    if (legacy == legacyBitmap_) return;
    legacyBitmap_ = legacy;
    for (TIELayer& layer : document_.Layers.All()) {
        if (layer.OwnsBitmap()) layer.GetBitmap().SetLocation(legacy ? ieTBitmap : ieTempFile);
    }
    DocumentChanged();
}

void TLumivexView::SetExternalBitmap(TIEBitmap* bitmap) {
    GetCurrentLayer().SetExternalBitmap(bitmap);
    DocumentChanged();
}

TIEBitmap* TLumivexView::GetAlphaChannel() {
    return document_.GetImage().GetAlphaChannel();
}

bool TLumivexView::GetHasAlphaChannel() {
    return document_.GetImage().HasAlphaChannel();
}

void TLumivexView::RemoveAlphaChannel(bool merge) {
    document_.GetImage().RemoveAlphaChannel(merge, GetBackground());
}

bool TLumivexView::IsEmpty() const {
    return document_.GetImage().GetWidth() < 2 && document_.GetImage().GetHeight() < 2;
}

void TLumivexView::Clear() {
    document_.Clear();
    Update();
}

void TLumivexView::Blank() {
    StopTransition();
    TIEBitmap& image = document_.GetImage();
    image.AllocateOrThrow(1, 1, image.GetPixelFormat() == ieNone ? ie24RGB : image.GetPixelFormat());
    Clear();
}

void TLumivexView::Assign(const TLumivexView* source) {
    if (!source) return Clear();
    if (source != this) document_.GetImage().Assign(source->document_.GetImage());
    TakeLookOf(*source);
}

void TLumivexView::Assign(const TBitmap& source) {
    TIEBitmap& image = document_.GetImage();
    image.Assign(source);
    if (image.GetPixelFormat() != ie1g) image.SetPixelFormat(ie24RGB);
    Update();
    ImageChange();
}

void TLumivexView::TakeLookOf(const TLumivexView& source) {
    SetDPI(source.GetDpiX(), source.GetDpiY());
    SetBackground(source.GetBackground());  // which updates the view and announces the change
}

void TLumivexView::ImageChange() {
    Fire(OnImageChange);
}

void TLumivexView::SetDPIX(int dpi) {
    TIEView::SetDPIX(dpi);
    HandDpiToIO(Qt::Horizontal, GetDpiX());
}

void TLumivexView::SetDPIY(int dpi) {
    TIEView::SetDPIY(dpi);
    HandDpiToIO(Qt::Vertical, GetDpiY());
}

void TLumivexView::HandDpiToIO(Qt::Orientation axis, int dpi) {
    if (!io_) return;
    const ScopedValue oneWay(io_->Params.ForwardDpiToView, false);
    if (axis == Qt::Horizontal) {
        io_->Params.SetDpiX(dpi);
    } else {
        io_->Params.SetDpiY(dpi);
    }
}

TLumivexIO& TLumivexView::GetIO() {
    if (!io_) {
        io_ = std::make_unique<TLumivexIO>();
        io_->SetAttachedLumivex(this);
        pictureCodec_ = IOPictureCodec(io_.get());
        io_->OnProgress = onProgress_;
        io_->OnFinishWork = onFinishWork_;
    }
    return *io_;
}

TLumivexProc& TLumivexView::GetProc() {
    if (!proc_) {
        proc_ = std::make_unique<TLumivexProc>(this);
        proc_->SetAttachedLumivex(this);
        proc_->OnProgress = onProgress_;
        proc_->OnFinishWork = onFinishWork_;
        proc_->OnSaveUndo = onSaveUndo_;
    }
    return *proc_;
}

void TLumivexView::SetOnProgress(TIEProgressEvent handler) {
    onProgress_ = std::move(handler);
    if (io_) io_->OnProgress = onProgress_;
    if (proc_) proc_->OnProgress = onProgress_;
}

void TLumivexView::SetOnFinishWork(std::function<void()> handler) {
    onFinishWork_ = std::move(handler);
    if (io_) io_->OnFinishWork = onFinishWork_;
    if (proc_) proc_->OnFinishWork = onFinishWork_;
}

void TLumivexView::SetOnSaveUndo(std::function<void(TIEUndoSource)> handler) {
    onSaveUndo_ = std::move(handler);
    if (proc_) proc_->OnSaveUndo = onSaveUndo_;
}

HostSelection TLumivexView::GetHostSelection() {
    AreaSelection& selection = GetSelection();
    return {&selection.Mask, selection.HasSelection, selection.Polygon.Points};
}

TIEBitmap* TLumivexView::GetUndoLayerBitmap(int index) {
    return &GetLayer(std::clamp(index, 0, GetLayerCount() - 1)).GetBitmap();
}

std::optional<HostSnapshot> TLumivexView::TakeSnapshot(TIEUndoSource source, const HostSnapshot* restoring) {
    return document_.TakeSnapshot(source, restoring);
}

void TLumivexView::RestoreSnapshot(TIEUndoSource source, const HostSnapshot& snapshot) {
    ChangeDocument([&] { document_.RestoreSnapshot(source, snapshot); });
}

}  // namespace qm

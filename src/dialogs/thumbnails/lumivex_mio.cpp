#include "dialogs/thumbnails/lumivex_mio.h"

#include <algorithm>

#include "dialogs/thumbnails/lumivex_mview.h"
#include "imageio/acquisition/wia_client.h"
#include "imageio/dpi_adjustment.h"
#include "imageio/io_dialogs.h"
#include "imageview/view/view_events.h"

namespace qm {
namespace {

constexpr int kAcquiredFrameDelay = 100;  // milliseconds

}  // namespace

TLumivexMIO::TLumivexMIO(QObject* owner) : QObject(owner) {}

TLumivexMIO::~TLumivexMIO() {
    SetAttachedMView(nullptr);
}

void TLumivexMIO::SetAttachedMView(TLumivexMView* view) {
    if (view_) view_->RemoveBitmapChangeEvent(viewWatch_);
    view_ = view;
    if (!view_) return;
    viewWatch_ = view_->AddBitmapChangeEvent([this](bool destroying) { ViewChanged(destroying); });
    while (ParamsCount() < view_->ImageCount()) InsertParams(ParamsCount());
}

void TLumivexMIO::ViewChanged(bool destroying) {
    if (destroying) {
        view_ = nullptr;
        return;
    }
    const int index = view_->LastChangeIndex();
    switch (view_->LastChangeKind()) {
        case ListChangeKind::None: break;
        case ListChangeKind::Insert: InsertParams(index); break;
        case ListChangeKind::Delete: DeleteParams(index); break;
        case ListChangeKind::Move: MoveParams(index, view_->LastChangeIndex2()); break;
        case ListChangeKind::Swap: SwapParams(index, view_->LastChangeIndex2()); break;
    }
}

void TLumivexMIO::Update() {
    if (!view_) return;
    view_->Update();
    view_->ImageChange();
}

TIOParamsVals* TLumivexMIO::Params(int index) const {
    if (!IsIndex(index)) return nullptr;
    const LazyParams& params = params_[index];
    if (!params.Made) {
        params.Made = std::make_unique<TIOParamsVals>();
        if (params.SaveOptions) params.Made->AssignSaveOptions(*params.SaveOptions);
    }
    return params.Made.get();
}

std::shared_ptr<const TIOParamsVals> TLumivexMIO::SaveOptionsOf(int index) const {
    if (!IsIndex(index)) return nullptr;
    if (!params_[index].Made) return params_[index].SaveOptions;
    auto options = std::make_shared<TIOParamsVals>();
    options->AssignSaveOptions(*params_[index].Made);
    return options;
}

void TLumivexMIO::InsertParams(int index) {
    index = std::clamp(index, 0, ParamsCount());
    params_.insert(params_.begin() + index, {.SaveOptions = SaveOptionsOf(std::min(index, ParamsCount() - 1))});
}

void TLumivexMIO::DeleteParams(int index) {
    if (IsIndex(index)) params_.erase(params_.begin() + index);
}

void TLumivexMIO::MoveParams(int index, int newIndex) {
    if (!IsIndex(index) || newIndex < 0) return;
    LazyParams moved = std::move(params_[index]);
    DeleteParams(index);
    params_.insert(params_.begin() + std::min(newIndex, ParamsCount()), std::move(moved));
}

void TLumivexMIO::SwapParams(int index, int other) {
    if (IsIndex(index) && IsIndex(other)) std::swap(params_[index], params_[other]);
}

void TLumivexMIO::DuplicateFirstParams() {
    for (int index = 1; index < ParamsCount(); ++index) Params(index)->AssignSaveOptions(*Params(0));
}

bool TLumivexMIO::DoPreviews(int index, DialogPages pages) {
    bool handled = false;
    Fire(OnDoPreviews, handled);
    if (handled) return true;
    if (!view_) return false;
    if (view_->GetSelectedImage() < 0) view_->SetSelectedImage(0);
    const TIEBitmap* picture = view_->GetIEBitmap();
    const int edited = std::max(index, 0);
    if (!picture || !IsIndex(edited)) return false;

    // The dialog works for an I/O component, so one stands in for the image.
    TIEBitmap sample = *picture;
    if (sample.GetPixelFormat() != ie1g) sample.SetPixelFormat(ie24RGB);
    TLumivexIO standIn(sample);
    standIn.Params.Assign(*Params(edited));
    standIn.MsgLanguage = MsgLanguage;
    standIn.PreviewFont = PreviewFont;
    standIn.PreviewsParams = PreviewsParams;
    standIn.SimplifiedParamsDialogs = SimplifiedParamsDialogs;
    standIn.SetBWConversionMethod(BWConversionMethod);

    const auto [accepted, paramsWritten] = IODialogs::Instance().ShowParamsDialog(standIn, pages);
    if (paramsWritten && IsIndex(edited)) {
        Params(edited)->Assign(standIn.Params);
        if (index < 0) DuplicateFirstParams();
    }
    Update();
    return accepted;
}

void TLumivexMIO::ReceiveAcquiredBitmap(TIEBitmap& bitmap, TIOParamsVals*& params) {
    acquiring_ = true;
    bool handled = false;
    Fire(OnAcquireBitmap, bitmap, handled);
    if (handled || !view_) return;

    const int index = std::min(acquireIndex_, view_->ImageCount());
    view_->InsertImage(index);
    params = Params(index);
    std::optional<TIEBitmap> adjusted = AutoAdjustDPI ? IEAdjustDPI(bitmap, *params, FilteredAdjustDPI) : std::nullopt;
    view_->SetIEBitmap(index, adjusted ? &*adjusted : &bitmap);
    view_->SetImageDelay(index, kAcquiredFrameDelay);
    Fire(OnAfterAcquireBitmap, index);
    acquireIndex_ = index + 1;
}

TIEWia& TLumivexMIO::GetWia() {
    if (!wia_) {
        wia_ = std::make_unique<TIEWia>();
        wia_->OnProgress = [this](int percent) { return WiaProgress(percent); };
    }
    return *wia_;
}

bool TLumivexMIO::WiaProgress(int percent) {
    Fire(OnProgress, percent);
    return !Aborting;
}

void TLumivexMIO::DoFinishWork() {
    Fire(OnProgress, 100);
    Fire(OnFinishWork);
}

}  // namespace qm

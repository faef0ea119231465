// The thumbnail view's life, its companions and its list of images.
#include "dialogs/thumbnails/lumivex_mview.h"

#include <QScrollBar>
#include <algorithm>

#include "dialogs/thumbnails/lumivex_mio.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imageio/lumivex_io.h"
#include "imageview/view/lumivex_view.h"
#include "platform/scoped.h"

namespace qm {

TLumivexMView::TLumivexMView(QWidget* parent) : TIEView(parent) {
    resize(TLumivexMView::sizeHint());
    DefaultTextFonts.fill(TFont::From(font()));
    starter_.OnLoadFinished = std::bind_front(&TLumivexMView::LoadFinished, this);

    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    frameTimer_.callOnTimeout(this, &TLumivexMView::PlayNextFrame);

    for (const Qt::Orientation axis : {Qt::Horizontal, Qt::Vertical}) {
        QScrollBar* bar = &BarOf(axis);
        connect(bar, &QScrollBar::actionTriggered, this, [this, axis](int action) { Scroll(axis, action); });
        connect(bar, &QScrollBar::sliderReleased, this, [this, axis] { Scroll(axis, QScrollBar::SliderMove); });
    }
}

TLumivexMView::~TLumivexMView() {
    starter_.PruneQueue([](LoadKey) { return false; });  // so that they all stop at once
    ReleaseSubscribers();
}

QString TLumivexMView::GetLumivexVersion() {
    return TLumivexView::GetLumivexVersion();
}

TLumivexMIO& TLumivexMView::GetMIO() {
    if (!mio_) {
        mio_ = std::make_unique<TLumivexMIO>();
        mio_->SetAttachedMView(this);
        HandEventsToCompanions();
    }
    return *mio_;
}

TLumivexProc& TLumivexMView::GetProc() {
    if (selected_ < 0) SetSelectedImage(0);
    if (!proc_) {
        proc_ = std::make_unique<TLumivexProc>(this);
        proc_->SetAttachedLumivex(this);
        HandEventsToCompanions();
    }
    return *proc_;
}

void TLumivexMView::SetOnProgress(TIEProgressEvent handler) {
    onProgress_ = std::move(handler);
    HandEventsToCompanions();
}

void TLumivexMView::SetOnFinishWork(std::function<void()> handler) {
    onFinishWork_ = std::move(handler);
    HandEventsToCompanions();
}

void TLumivexMView::HandEventsToCompanions() {
    const auto handTo = [this](const auto& companion) {
        if (!companion) return;
        companion->OnProgress = onProgress_;
        companion->OnFinishWork = onFinishWork_;
    };
    handTo(mio_);
    handTo(proc_);
}

void TLumivexMView::InsertImage(int index) {
    if (index < 0) return;
    SetPlaying(false);
    index = std::min(index, ImageCount());

    ThumbnailRecord record{.Key = LoadKey{++keysIssued_}, .Background = GetBackground()};
    for (const TIEMTextPos position : {iemtpTop, iemtpInfo, iemtpBottom}) {
        record.Texts[position] = {.Font = DefaultTextFonts[position], .Background = GetBackground()};
    }
    records_.insert(records_.begin() + index, std::move(record));

    const auto follow = [index](int& moved) { moved += moved >= index ? 1 : 0; };
    follow(selected_);
    follow(anchor_);
    std::ranges::for_each(selectionList_, follow);

    AnnounceChange(ListChangeKind::Insert, index);
    UpdateLayout();
}

bool TLumivexMView::DeleteImage(int index) {
    SetPlaying(false);
    if (!IsIndex(index)) return false;
    const int wasSelected = selected_;
    DeselectAll();
    RemoveRecord(index);
    if (wasSelected >= 0) SelectImage(std::min(wasSelected - (index < wasSelected ? 1 : 0), ImageCount() - 1));
    RunOnUiThread([this] { UpdateLayout(); });  // later, since the painting itself may be deleting
    return true;
}

void TLumivexMView::Clear() {
    SetPlaying(false);
    DeselectAll();
    CancelImageLoads();
    while (!records_.empty()) RemoveRecord(ImageCount() - 1);
    frameIOs_.clear();
    frame_ = 0;
    frameWasPlayed_ = false;
    Update();
}

// Nothing may be selected.
void TLumivexMView::RemoveRecord(int index) {
    ThumbnailRecord& record = records_[index];
    starter_.RemoveFromQueues(record.Key);
    pictures_.Delete(std::exchange(record.Stored, nullptr));
    DropDisplayPicture(record);
    records_.erase(records_.begin() + index);
    if (anchor_ >= index) anchor_ = anchor_ == index ? -1 : anchor_ - 1;
    AnnounceChange(ListChangeKind::Delete, index);
}

void TLumivexMView::LoadFramesOfFile(const QString& fileName) {
    Clear();
    const int count = CountFramesOfFile(fileName);
    {
        const ScopedValue locked(paintLocks_, paintLocks_ + 1);
        for (int frame = 0; frame < count; ++frame) {
            InsertImage(frame);
            records_[frame].Source = {fileName, frame};
        }
    }
    Update();
}

void TLumivexMView::AnnounceChange(ListChangeKind kind, int index) {
    const ScopedValue change(lastChange_, ListChange{kind, index});
    TIEView::CallBitmapChangeEvents();
}

// A subscriber that asks for the picture may bring this about during an announcement, which must not be heard twice.
void TLumivexMView::CallBitmapChangeEvents() {
    const ScopedValue sameList(lastChange_.Kind, ListChangeKind::None);
    TIEView::CallBitmapChangeEvents();
}

int TLumivexMView::IndexOf(LoadKey key) const {
    const auto record = std::ranges::find(records_, key, &ThumbnailRecord::Key);
    return record == records_.end() ? -1 : static_cast<int>(record - records_.begin());
}

QString TLumivexMView::GetImageFileName(int index) const {
    return IsIndex(index) ? records_[index].Source.ToString() : QString();
}

void TLumivexMView::SetImageFileName(int index, const QString& fileName) {
    if (!IsIndex(index)) return;
    starter_.RemoveFromQueues(records_[index].Key);
    records_[index].Source = PictureSource::Parse(fileName);
    records_[index].Id = -1;
    viewport()->update();
}

void TLumivexMView::SetImageID(int index, int id) {
    if (IsIndex(index)) records_[index].Id = id;
}

void TLumivexMView::SetImageDelay(int index, int milliseconds) {
    if (IsIndex(index)) records_[index].Delay = milliseconds;
}

TIEMText* TLumivexMView::GetImageText(int index, TIEMTextPos position) {
    return IsIndex(index) ? &records_[index].Texts[position] : nullptr;
}

}  // namespace qm

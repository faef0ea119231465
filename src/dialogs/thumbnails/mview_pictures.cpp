// How the thumbnail view obtains, keeps and lends the pictures of its images.
#include "dialogs/thumbnails/lumivex_mio.h"
#include "dialogs/thumbnails/lumivex_mview.h"
#include "dialogs/thumbnails/wrong_image.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/geometry/rectangles.h"
#include "imagecore/resample/resample.h"
#include "imageio/lumivex_io.h"
#include "imageview/view/view_events.h"

namespace qm {

void TLumivexMView::SetIEBitmap(int index, TIEBitmap* bitmap) {
    if (!bitmap || !IsIndex(index)) return;
    const QSize sourceSize = bitmap->GetSize();
    std::optional<TIEBitmap> thumbnail;
    if (StoreType == ietThumb) {
        if (bitmap->GetMatchingAlphaChannel() && IEFitSize(sourceSize, thumbSize_) != sourceSize) {
            IEColorizeTransparentPixels(*bitmap, ToRGB(clGray));
        }
        thumbnail = MakeThumbnail(*bitmap, thumbSize_);
    }

    // The old picture goes last: `bitmap` may be on loan from it.
    ThumbnailRecord& record = records_[index];
    TIEVirtualImageList::Image* stored = pictures_.AddBitmap(thumbnail ? *thumbnail : *bitmap);
    if (!stored) throw EOutOfMemory();
    pictures_.Delete(std::exchange(record.Stored, stored));
    DropDisplayPicture(record);
    record.IsCorrupt = false;
    starter_.RemoveFromQueues(record.Key);
    SetImageOriginalWidth(index, sourceSize.width());
    SetImageOriginalHeight(index, sourceSize.height());

    viewport()->update();
    if (index == selected_) {
        selectedPicture_ = nullptr;
        CallBitmapChangeEvents();
    }
}

void TLumivexMView::SetImage(int index, const TBitmap* bitmap) {
    if (!bitmap) return;
    TIEBitmap copy;
    copy.CopyFromTBitmap(*bitmap);
    SetIEBitmap(index, &copy);
}

QSize TLumivexMView::GetImageOriginalSize(int index) const {
    if (!HasStoredPicture(index)) return {0, 0};
    const auto* stored = records_[index].Stored;
    return {pictures_.GetImageOriginalWidth(stored), pictures_.GetImageOriginalHeight(stored)};
}

void TLumivexMView::SetImageOriginalWidth(int index, int width) {
    if (HasStoredPicture(index)) pictures_.SetImageOriginalWidth(records_[index].Stored, width);
}

void TLumivexMView::SetImageOriginalHeight(int index, int height) {
    if (HasStoredPicture(index)) pictures_.SetImageOriginalHeight(records_[index].Stored, height);
}

void TLumivexMView::DropDisplayPicture(ThumbnailRecord& record) {
    displayCache_.Delete(std::exchange(record.Display, nullptr));
}

TIEBitmap* TLumivexMView::GetBitmapOfImage(int index) {
    if (!HasStoredPicture(index)) LoadImage(index);
    return HasStoredPicture(index) ? pictures_.GetBitmap(records_[index].Stored) : nullptr;
}

void TLumivexMView::ReleaseBitmap(int index, bool writeBack) {
    if (!HasStoredPicture(index)) return;
    pictures_.ReleaseImageBitmap(records_[index].Stored, writeBack);
    if (writeBack) DropDisplayPicture(records_[index]);
}

TIEBitmap* TLumivexMView::GetIEBitmap() {
    // The load tells the subscribers, and one of them may ask for the picture first.
    if (!HasStoredPicture(selected_)) LoadImage(selected_);
    if (!selectedPicture_ && HasStoredPicture(selected_)) selectedPicture_ = GetBitmapOfImage(selected_);
    return selectedPicture_;
}

TBitmap* TLumivexMView::GetBitmap() {
    TIEBitmap* picture = GetIEBitmap();
    return picture ? &picture->GetTBitmap() : nullptr;
}

void TLumivexMView::GiveBackSelectedPicture() {
    if (std::exchange(selectedPicture_, nullptr)) ReleaseBitmap(selected_);
}

bool TLumivexMView::IsAskedById(const ThumbnailRecord& record) const {
    return record.Id >= 0 && (OnImageIDRequest || OnImageIDRequestEx);
}

void TLumivexMView::AskForPicture(int index) {
    const int id = records_[index].Id;
    if (OnImageIDRequest) {
        TBitmap* answer = nullptr;
        Fire(OnImageIDRequest, id, answer);
        SetImage(index, answer);
    } else {
        TIEBitmap* answer = nullptr;
        Fire(OnImageIDRequestEx, id, answer);
        SetIEBitmap(index, answer);
    }
}

ThumbnailRequest TLumivexMView::RequestFor(const ThumbnailRecord& record) const {
    return {.Source = record.Source,
            .ThumbSize = thumbSize_,
            .Reduced = StoreType == ietThumb,
            .Background = ColorToRGB(record.Background),  // another thread may not ask for a system colour
            .AutoAdjustDPI = mio_ && mio_->AutoAdjustDPI,
            .FilteredAdjustDPI = mio_ && mio_->FilteredAdjustDPI};
}

std::shared_ptr<TLumivexIO> TLumivexMView::GetFrameIO(const QString& fileName) {
    std::shared_ptr<TLumivexIO>& io = frameIOs_[fileName];
    if (!io) io = std::make_shared<TLumivexIO>();
    return io;
}

bool TLumivexMView::LoadImage(int index) {
    if (!IsIndex(index)) return true;
    const ThumbnailRecord& record = records_[index];
    if (IsAskedById(record)) {
        AskForPicture(index);
        return true;
    }
    if (record.Source.FileName.isEmpty()) return true;

    const LoadKey key = record.Key;
    const auto io = record.Source.Frame ? GetFrameIO(record.Source.FileName) : std::make_shared<TLumivexIO>();
    io->OnProgress = OnIOProgress;
    LoadedPicture loaded = LoadPicture(*io, RequestFor(record));
    const bool succeeded = !loaded.Failed;
    LoadFinished(key, std::move(loaded));
    return succeeded;
}

bool TLumivexMView::EnqueueLoad(int index, int queuePosition) {
    if (!IsIndex(index) || records_[index].Source.Frame) return false;
    const ThumbnailRecord& record = records_[index];
    if (record.Stored) return true;
    if (IsAskedById(record) || record.Source.FileName.isEmpty()) return false;
    starter_.EnqueueLoad(record.Key, RequestFor(record), queuePosition);
    return true;
}

// Handlers may change the list at each step, so the image is looked up anew by its key.
void TLumivexMView::LoadFinished(LoadKey key, LoadedPicture loaded) {
    if (loaded.Failed && IndexOf(key) >= 0) DoWrongImage(loaded.Bitmap, IndexOf(key));
    int index = IndexOf(key);
    if (index < 0) return;
    if (TIOParamsVals* params = GetMIO().Params(index)) params->Assign(*loaded.Params);
    records_[index].Background = loaded.Background;
    if (loaded.FrameDelay) records_[index].Delay = *loaded.FrameDelay;
    SetIEBitmap(index, &loaded.Bitmap);

    index = IndexOf(key);
    if (index < 0) return;
    records_[index].IsCorrupt = loaded.Failed;
    SetImageOriginalWidth(index, loaded.Params->OriginalWidth);
    SetImageOriginalHeight(index, loaded.Params->OriginalHeight);
}

void TLumivexMView::DoWrongImage(TIEBitmap& bitmap, int index) {
    const QString fileName = records_[index].Source.FileName;
    bool handled = false;
    if (OnWrongImage) {
        bitmap = NewBitmap(thumbSize_, ie24RGB);
        Fire(OnWrongImage, bitmap, index, handled);
    }
    if (!handled) bitmap = WrongImageFor(fileName, thumbSize_);
}

}  // namespace qm

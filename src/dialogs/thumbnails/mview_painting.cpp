// The thumbnail view's painting, which also decides which pictures are loaded and which are let go.
#include <QPainter>
#include <algorithm>

#include "dialogs/thumbnails/lumivex_mview.h"
#include "imageview/view/view_events.h"

namespace qm {
namespace {

// The pictures of so many images before and after the visible ones stay stored.
constexpr int kImagesKeptAround = 15;

}  // namespace

void TLumivexMView::SetBackground(TColor color) {
    TIEView::SetBackground(color);
    Update();
}

void TLumivexMView::SetChessboardStyle(int size, TBrushStyle brushStyle) {
    backgroundLook_.ChessboardSize = size;
    backgroundLook_.ChessboardBrushStyle = brushStyle;
    viewport()->update();
}

int TLumivexMView::UnlockPaint() {
    if (UnlockPaintNoRefresh() == 0) Update();
    return paintLocks_;
}

int TLumivexMView::UnlockPaintNoRefresh() {
    paintLocks_ = std::max(paintLocks_ - 1, 0);
    return paintLocks_;
}

void TLumivexMView::paintEvent(QPaintEvent* /*event*/) {
    const QSize client = MeasureClient();
    if (paintLocks_ == 0 && !client.isEmpty()) {
        IgnoringFailure([&] {
            if (backBuffer_.GetSize() != client) backBuffer_.Allocate(client.width(), client.height(), pf24bit);
            PaintTo(backBuffer_);
        });
    }
    QPainter painter(viewport());
    painter.drawImage(QRectF({0, 0}, QSizeF(backBuffer_.GetSize()) / devicePixelRatioF()), backBuffer_.GetImage());
}

void TLumivexMView::PaintTo(TBitmap& dest) {
    bool pictureWasMissing = !allDisplayed_;
    do {
        IEDrawBackground(dest.GetCanvas(), backgroundLook_, GetBackground(), TRect::From({{0, 0}, MeasureClient()}));
    } while (!PaintCells(dest, pictureWasMissing));

    const std::vector<int> visible = VisibleImages();
    allDisplayed_ = std::ranges::all_of(visible, [this](int index) { return records_[index].HasPicture(); });
    ForgetWhatIsOutOfSight(visible);
    if (displayMode_ == mdGrid && ImageCount() > 1) Fire(OnDrawProgress, 100, 0);
    if (allDisplayed_ && pictureWasMissing) Fire(OnAllDisplayed);
}

std::vector<int> TLumivexMView::VisibleImages() const {
    if (displayMode_ == mdSingle && !records_.empty()) return {CurrentFrame()};
    const ThumbnailGrid grid = LayoutImages();
    const TRect client = TRect::From({{0, 0}, MeasureClient()});
    std::vector<int> visible;
    for (int index = 0; index < grid.Count; ++index) {
        if (!ClientRectOf(grid, index).Intersected(client).IsEmpty()) visible.push_back(index);
    }
    return visible;
}

// False when an image was deleted on the way, so that the painting must begin again.
bool TLumivexMView::PaintCells(TBitmap& dest, bool& pictureWasMissing) {
    const std::vector<int> visible = VisibleImages();
    const int count = ImageCount();
    int painted = 0;
    for (int index = 0; index < count; ++index) {
        if (OnDrawProgress && displayMode_ == mdGrid && count > 1) Fire(OnDrawProgress, index * 100 / count, index);
        if (!IsIndex(index) || !std::ranges::binary_search(visible, index)) continue;
        if (!records_[index].HasPicture()) {
            pictureWasMissing = true;
            ProvidePicture(index, painted);
        }
        if (RemoveCorrupted && IsIndex(index) && records_[index].IsCorrupt) return !DeleteImage(index);
        PaintCell(dest, index);
        ++painted;
    }
    return true;
}

void TLumivexMView::ProvidePicture(int index, int queuePosition) {
    if (index == selected_ || GetThreadPoolSize() <= 0 || !EnqueueLoad(index, queuePosition)) LoadImage(index);
}

void TLumivexMView::PaintCell(TBitmap& dest, int index) {
    const TRect place = ClientRectOf(LayoutImages(), index);
    Fire(OnBeforeImageDraw, index, place.Left, place.Top, dest.GetCanvas());
    TRect thumbRect{0, 0, place.Width(), place.Height()};
    Fire(OnBeforeImageDrawEx, index, place.Left, place.Top, dest, thumbRect);
    if (!IsIndex(index)) return;

    const bool isSelected = index == selected_ || (EnableMultiSelect && IsListed(index));
    const Cell cell{.Rect = thumbRect.Translated(place.Left, place.Top),
                    .UpperGap = upperGap_,
                    .BottomGap = bottomGap_,
                    .Filled = fillThumbnail_,
                    .Selected = isSelected && VisibleSelection && displayMode_ == mdGrid};
    CellPainter painter(dest, *this, cell, records_[index]);
    painter.PaintGround(backgroundLook_);
    PaintPicture(painter, records_[index]);
    painter.PaintTexts();
    painter.PaintFrames();
    Fire(OnImageDraw, index, cell.Rect.Left, cell.Rect.Top, dest.GetCanvas());
    Fire(OnImageDraw2, index, cell.Rect.Left, cell.Rect.Top, painter.PictureRect(), dest.GetCanvas());
    painter.PaintBorder();
    if (!OnBeforeImageDrawEx) painter.PaintSelectionMark(hasFocus());
}

// A picture is scaled once, and drawn from the display cache from then on.
void TLumivexMView::PaintPicture(CellPainter& painter, ThumbnailRecord& record) {
    if (record.Display) {
        displayCache_.Lend(record.Display,
                           [&](const TIEBitmap& cached) { painter.PaintPicture(cached, record.ImageRect); });
    } else if (record.Stored) {
        pictures_.Lend(record.Stored, [&](const TIEBitmap& stored) {
            if (stored.IsEmpty()) return;
            const DisplayPicture display = MakeDisplayPicture(stored, painter.PictureBox(), SoftShadow);
            painter.PaintPicture(display.Bitmap, display.ImageRect);
            record.Display = displayCache_.AddBitmap(display.Bitmap);
            record.ImageRect = display.ImageRect;
        });
    }
}

void TLumivexMView::ForgetWhatIsOutOfSight(const std::vector<int>& visible) {
    starter_.PruneQueue([&](LoadKey key) {
        return std::ranges::any_of(visible, [&](int index) { return records_[index].Key == key; });
    });
    if (visible.empty()) return;
    for (int index = 0; index < ImageCount(); ++index) {
        ThumbnailRecord& record = records_[index];
        const bool isNear = index >= visible.front() - kImagesKeptAround && index <= visible.back() + kImagesKeptAround;
        if (isNear || !record.Stored || pictures_.IsHandedOut(record.Stored)) continue;
        if (IsAskedById(record) || !record.Source.FileName.isEmpty())
            pictures_.Delete(std::exchange(record.Stored, nullptr));
    }
}

}  // namespace qm

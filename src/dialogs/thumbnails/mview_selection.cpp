// The thumbnail view's selection, and the playing of its images, which sets the selection aside.
#include <algorithm>

#include "dialogs/thumbnails/lumivex_mview.h"
#include "imageview/view/view_events.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr int kShortestFrameDelay = 10;  // milliseconds

}  // namespace

bool TLumivexMView::IsListed(int index) const {
    return std::ranges::find(selectionList_, index) != selectionList_.end();
}

void TLumivexMView::DoImageSelect(int index) {
    if (userMessage_) Fire(OnImageSelect, index);
}

void TLumivexMView::DoImageDeselect(int index) {
    if (userMessage_) Fire(OnImageDeselect, index);
}

void TLumivexMView::SelectImage(int index) {
    selectionChanged_ = !GetPlaying() && IsIndex(index);
    if (!selectionChanged_) return;

    bool toggledOff = false;
    if (EnableMultiSelect && !multiSelecting_) {
        for (const int listed : std::exchange(selectionList_, {})) DoImageDeselect(listed);
    } else if (EnableMultiSelect && IsListed(index)) {
        if (selectionList_.size() > 1 || !MultiSelectionOptions.Has(iemoLeaveOneSelected)) {
            std::erase(selectionList_, index);
            DoImageDeselect(index);
            toggledOff = !addMode_;
        }
    }
    if (EnableMultiSelect && !toggledOff && !IsListed(index)) selectionList_.push_back(index);

    GiveBackSelectedPicture();
    selected_ = toggledOff ? -1 : index;
    CallBitmapChangeEvents();
    if (!toggledOff) DoImageSelect(index);
}

void TLumivexMView::DeselectAll() {
    GiveBackSelectedPicture();
    std::vector<int> deselected = std::exchange(selectionList_, {});
    const int wasSelected = std::exchange(selected_, -1);
    if (!EnableMultiSelect) deselected.assign(wasSelected >= 0 ? 1 : 0, wasSelected);
    if (wasSelected >= 0) CallBitmapChangeEvents();  // subscribers must let go of its picture
    for (const int index : deselected) DoImageDeselect(index);
}

void TLumivexMView::DeselectAndUpdate() {
    DeselectAll();
    UpdateLayout();
}

void TLumivexMView::SetSelectedImage(int index) {
    if (GetPlaying() || !IsIndex(index) || (index == selected_ && !multiSelecting_)) return;
    SelectImage(index);
    UpdateLayout();
}

// Without the two ends.
std::vector<int> TLumivexMView::ImagesBetween(int from, int to) const {
    std::vector<int> between;
    if (MultiSelectionOptions.Has(iemoRegion)) {
        const auto [top, bottom] = std::minmax({GetImageRow(from), GetImageRow(to)});
        const auto [left, right] = std::minmax({GetImageCol(from), GetImageCol(to)});
        for (int row = top; row <= bottom; ++row) {
            for (int column = left; column <= right; ++column) between.push_back(ImageIndexAtCell(row, column));
        }
    } else {
        for (int index = from; index != to; index += from < to ? 1 : -1) between.push_back(index);
    }
    std::erase_if(between, [&](int index) { return index == from || index == to; });
    return between;
}

void TLumivexMView::SelectAt(int x, int y, Qt::KeyboardModifiers modifiers) {
    const int target = ImageAtPos(x, y);
    if (target < 0) return;
    const ScopedValue joining(multiSelecting_,
                              multiSelecting_ || modifiers.testAnyFlags(Qt::ShiftModifier | Qt::ControlModifier));
    if (EnableMultiSelect && modifiers.testFlag(Qt::ShiftModifier)) {
        for (const int index : ImagesBetween(selected_, target)) {
            if (!IsListed(index)) SelectImage(index);
        }
    }
    SelectImage(target);
    if (VisibleSelection) UpdateLayout();
}

// Replaces the selection by the images from `anchor` to the one at a point.
void TLumivexMView::SelectRange(int anchor, QPoint to) {
    const ScopedValue adding(addMode_, true);
    {
        const ScopedValue replacing(multiSelecting_, false);
        DeselectAll();
        SelectImage(std::max(anchor, 0));
    }
    SelectAt(to.x(), to.y(), Qt::ShiftModifier);
    viewport()->update();
}

// May lie outside the list, where the move leads nowhere.
int TLumivexMView::TargetOf(SelectionMove move) const {
    const ThumbnailGrid grid = LayoutImages();
    const int row = std::max(grid.Columns, 1);
    const int page =
        grid.Columns * ((MeasureClient().height() - border_.height()) / std::max(grid.Pitch().height(), 1));
    switch (move) {
        case SelectionMove::Left: return selected_ - 1;
        case SelectionMove::Right: return selected_ + 1;
        case SelectionMove::Up: return selected_ - row;
        case SelectionMove::Down: return selected_ + row;
        case SelectionMove::Home: return 0;
        case SelectionMove::End: return grid.Count - 1;
        case SelectionMove::PageDown: return std::min(selected_ + page, grid.Count - 1);
        case SelectionMove::PageUp: return std::max(selected_ - page, 0);
    }
    return -1;
}

void TLumivexMView::MoveSelection(SelectionMove move) {
    SetSelectedImage(TargetOf(move));
    if (selected_ >= 0 && IsImageVisible(selected_) != CellVisibility::Wholly) ScrollToSelection(move);
}

void TLumivexMView::ScrollToSelection(SelectionMove move) {
    using enum SelectionMove;
    if (move == Home) return SetViewXY(0, 0);
    const TRect room = LayoutImages().CellRect(selected_).Inflated(border_.width(), border_.height());
    const QSize client = MeasureClient();
    const bool backwards = move == Left || move == Up || move == PageUp;
    const QPoint origin =
        backwards ? room.TopLeft() : QPoint(room.Right - client.width(), room.Bottom - client.height());
    SetViewY(origin.y());
    if (move == Left || move == Right || IsImageVisible(selected_) != CellVisibility::Wholly) SetViewX(origin.x());
}

void TLumivexMView::SetPlaying(bool playing) {
    if (playing == GetPlaying()) return;
    if (playing) {
        const StateBeforePlaying state{displayMode_, selected_};
        DeselectAndUpdate();
        beforePlaying_ = state;
        PlayNextFrame();
    } else {
        // NOLINTNEXTLINE(bugprone-unchecked-optional-access): it was playing, so the state before is kept.
        const StateBeforePlaying state = *std::exchange(beforePlaying_, std::nullopt);
        frameTimer_.stop();
        SetDisplayMode(state.DisplayMode);
        SetSelectedImage(state.Selected);
    }
}

void TLumivexMView::PlayNextFrame() {
    if (steppingFrame_) return;
    const ScopedValue stepping(steppingFrame_, true);
    frameTimer_.stop();
    if (!GetPlaying()) return;
    if (displayMode_ != mdSingle) SetAndUpdate(displayMode_, mdSingle);
    if (records_.empty()) return;

    // The step comes now rather than after the last frame was painted, so that a repaint in between showed the same.
    if (std::exchange(frameWasPlayed_, true)) {
        frame_ = (CurrentFrame() + 1) % ImageCount();
        if (frame_ == 0) CallBitmapChangeEvents();
    }
    Fire(OnPlayFrame, CurrentFrame());
    Paint();  // loads the frame, and with it its delay
    if (GetPlaying()) frameTimer_.start(std::max(GetImageDelay(CurrentFrame()), kShortestFrameDelay));
}

}  // namespace qm

// TLumivexMView, the thumbnail view: a list of images shown in a grid, or one after another as an animation.
#pragma once

#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "dialogs/thumbnails/cell_painter.h"
#include "dialogs/thumbnails/mview_settings.h"
#include "dialogs/thumbnails/thumbnail_grid.h"
#include "imageview/view/view_base.h"

namespace qm {

class TLumivexIO;
class TLumivexMIO;
class TLumivexProc;

enum class ListChangeKind : std::uint8_t { None, Insert, Delete, Move, Swap };
enum class CellVisibility : std::uint8_t { Outside, Partly, Wholly };
enum class SelectionMove : std::uint8_t { Left, Right, Up, Down, Home, End, PageDown, PageUp };

// An image's picture is handed over, asked of the application by an ID, or loaded from a file when its cell is first
// painted. Pictures lie in temporary files, and those far out of sight are dropped if they can be had again.
// An index that is out of range is ignored, or gives an empty answer.
class TLumivexMView : public TIEView, public MViewSettings, public ThumbnailLook, public MViewEvents {
public:
    static constexpr int kOneRow = 0;
    static constexpr int kAsManyAsFit = -1;

    explicit TLumivexMView(QWidget* parent = nullptr);
    ~TLumivexMView() override;

    static QString GetLumivexVersion();

    // The companions, which are made at first use

    virtual TLumivexMIO& GetMIO();
    // Works on the selected image, and selects the first when there is none.
    virtual TLumivexProc& GetProc();
    virtual const TIEProgressEvent& GetOnProgress() const { return onProgress_; }
    virtual const std::function<void()>& GetOnFinishWork() const { return onFinishWork_; }
    virtual void SetOnProgress(TIEProgressEvent handler);
    virtual void SetOnFinishWork(std::function<void()> handler);

    // The list. Changing it stops the playing.

    int ImageCount() const { return static_cast<int>(records_.size()); }
    // An index beyond the end appends.
    void InsertImage(int index);
    bool DeleteImage(int index);
    void Clear();
    void LoadFramesOfFile(const QString& fileName);

    // "name::3" is the fourth frame of a file. A name takes the place of an ID.
    QString GetImageFileName(int index) const;
    void SetImageFileName(int index, const QString& fileName);
    void SetImageID(int index, int id);
    int GetImageDelay(int index) const { return IsIndex(index) ? records_[index].Delay : 0; }
    void SetImageDelay(int index, int milliseconds);
    // Valid until the list changes; shows after the next Update.
    TIEMText* GetImageText(int index, TIEMTextPos position);

    // What subscribers may ask while they are being told of a change.
    ListChangeKind LastChangeKind() const { return lastChange_.Kind; }
    int LastChangeIndex() const { return lastChange_.Index; }
    int LastChangeIndex2() const { return lastChange_.Index2; }
    void CallBitmapChangeEvents() override;

    // The pictures

    // Both store a copy; null does nothing. With ietThumb the fully transparent pixels of `bitmap` turn grey.
    void SetIEBitmap(int index, TIEBitmap* bitmap);
    void SetImage(int index, const TBitmap* bitmap);
    bool HasStoredPicture(int index) const { return IsIndex(index) && records_[index].Stored; }
    // Of the picture that the stored one was made from.
    QSize GetImageOriginalSize(int index) const;
    void SetImageOriginalWidth(int index, int width);
    void SetImageOriginalHeight(int index, int height);

    // Loads the picture if need be, and lends it until ReleaseBitmap; null when there is none.
    TIEBitmap* GetBitmapOfImage(int index);
    void ReleaseBitmap(int index, bool writeBack = true);
    // The selected image's picture, or null. Changes to it are stored when the selection moves on.
    TIEBitmap* GetIEBitmap() override;
    TBitmap* GetBitmap() override;
    TIEBitmap* GetAlphaChannel() override { return nullptr; }
    bool GetHasAlphaChannel() override { return false; }
    void RemoveAlphaChannel(bool /*merge*/) override {}

    // Loads at once; false when the file cannot be read.
    bool LoadImage(int index);
    // Has the picture loaded in the background. False for one that only LoadImage can get.
    bool EnqueueLoad(int index, int queuePosition);
    virtual void CancelImageLoads() { starter_.CancelImageLoads(); }
    int RunningLoadCount() const { return starter_.RunningCount(); }

    // How many loads may run at once; with 0 the painting loads everything itself.
    int GetThreadPoolSize() const { return starter_.ThreadPoolSize; }
    void SetThreadPoolSize(int size) { starter_.ThreadPoolSize = size; }
    // How many pictures stay in memory.
    int GetImageCacheSize() const { return pictures_.MaxMapped; }
    void SetImageCacheSize(int size) { pictures_.MaxMapped = size; }

    // The layout, in device pixels

    int GetThumbWidth() const { return thumbSize_.width(); }
    int GetThumbHeight() const { return thumbSize_.height(); }
    int GetHorizBorder() const { return border_.width(); }
    int GetVertBorder() const { return border_.height(); }
    int GetUpperGap() const { return upperGap_; }
    int GetBottomGap() const { return bottomGap_; }
    int GetGridWidth() const { return gridWidth_; }
    void SetThumbWidth(int width) { SetAndUpdate(thumbSize_.rwidth(), width); }
    void SetThumbHeight(int height) { SetAndUpdate(thumbSize_.rheight(), height); }
    void SetHorizBorder(int width) { SetAndUpdate(border_.rwidth(), width); }
    void SetVertBorder(int height) { SetAndUpdate(border_.rheight(), height); }
    void SetUpperGap(int height) { SetAndUpdate(upperGap_, height); }
    void SetBottomGap(int height) { SetAndUpdate(bottomGap_, height); }
    // The number of columns, kOneRow or kAsManyAsFit.
    void SetGridWidth(int columns) { SetAndUpdate(gridWidth_, columns); }
    TIEMDisplayMode GetDisplayMode() const { return displayMode_; }
    // While the images are played, it is kept for afterwards.
    void SetDisplayMode(TIEMDisplayMode mode);

    ThumbnailGrid LayoutImages() const;
    int GetImageRow(int index) const { return IsIndex(index) ? LayoutImages().Row(index) : 0; }
    int GetImageCol(int index) const { return IsIndex(index) ? LayoutImages().Column(index) : 0; }
    int ImageIndexAtCell(int row, int column) const { return LayoutImages().IndexAtCell(row, column); }
    // In client pixels; -1 where there is no image.
    int ImageAtPos(int x, int y) const;
    CellVisibility IsImageVisible(int index) const;

    int GetViewX() const { return origin_.x(); }
    int GetViewY() const { return origin_.y(); }
    void SetViewX(int x) { SetViewXY(x, origin_.y()); }
    void SetViewY(int y) { SetViewXY(origin_.x(), y); }
    void SetViewXY(int x, int y);
    QPoint GetMaxOrigin() const;

    TScrollStyle GetScrollBars() const { return scrollBars_; }
    virtual void SetScrollBars(TScrollStyle style);
    bool GetFlatScrollBars() const { return flatScrollBars_; }
    void SetFlatScrollBars(bool flat);

    // Has every picture scaled anew, then as UpdateLayout.
    void Update() override;
    // Brings origin and scroll bars up to date and has the view repainted.
    void UpdateLayout();

    // Painting

    void LockPaint() override { ++paintLocks_; }
    int UnlockPaint() override;
    int UnlockPaintNoRefresh() override;
    // Repaints at once.
    void Paint() { viewport()->repaint(); }
    virtual void PaintTo(TBitmap& dest);

    void SetBackground(TColor color) override;
    const BackgroundLook& GetBackgroundLook() const { return backgroundLook_; }
    void SetBackgroundStyle(TIEBackgroundStyle style) { SetAndUpdate(backgroundLook_.Style, style); }
    void SetWallPaper(const QImage& picture) { SetAndUpdate(backgroundLook_.WallPaper, picture); }
    void SetWallPaperStyle(TIEWallPaperStyle style) { SetAndUpdate(backgroundLook_.WallPaperStyle, style); }
    void SetChessboardStyle(int size, TBrushStyle brushStyle);
    bool GetFillThumbnail() const { return fillThumbnail_; }
    void SetFillThumbnail(bool fill) { SetAndUpdate(fillThumbnail_, fill); }

    // The selection

    // -1 for none.
    int GetSelectedImage() const { return selected_; }
    void SetSelectedImage(int index);
    // With EnableMultiSelect, in the order of their selection.
    const std::vector<int>& GetMultiSelectedImages() const { return selectionList_; }
    bool IsSelected(int index) const { return index >= 0 && (index == selected_ || IsListed(index)); }
    // These two leave the repainting to the caller.
    void SelectImage(int index);
    void DeselectAll();
    void DeselectAndUpdate();
    // As a click and a key do.
    void SelectAt(int x, int y, Qt::KeyboardModifiers modifiers);
    void MoveSelection(SelectionMove move);

    TIEMMouseInteract GetMouseInteract() const { return mouseInteract_; }
    virtual void SetMouseInteract(TIEMMouseInteract interact) { mouseInteract_ = interact; }
    TIEMKeyInteract GetKeyInteract() const { return keyInteract_; }
    virtual void SetKeyInteract(TIEMKeyInteract interact) { keyInteract_ = interact; }

    // Playing the images in a loop, each for its delay

    bool GetPlaying() const { return beforePlaying_.has_value(); }
    void SetPlaying(bool playing);
    void PlayNextFrame();

    QSize sizeHint() const override { return {180, 90}; }

protected:
    virtual void DoViewChange(int change);
    virtual void DoImageSelect(int index);
    virtual void DoImageDeselect(int index);
    // Gives `bitmap` what stands in for an image that cannot be loaded.
    virtual void DoWrongImage(TIEBitmap& bitmap, int index);

    virtual void MouseDown(const PointerEvent& event);
    virtual void MouseMove(const PointerEvent& event);
    virtual void MouseUp(const PointerEvent& event);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    struct ListChange {
        ListChangeKind Kind = ListChangeKind::None;
        int Index = 0;
        int Index2 = 0;
    };

    // From a button's going down to its going up.
    struct Press {
        QPoint Point;
        QPoint Origin;
        int Index = -1;
        int LastIndex = -1;  // under the mouse
        bool RangeSelected = false;
    };

    struct StateBeforePlaying {
        TIEMDisplayMode DisplayMode;
        int Selected;
    };

    template <typename T>
    void SetAndUpdate(T& setting, const T& value) {
        setting = value;
        Update();
    }

    // The list and its pictures
    bool IsIndex(int index) const { return index >= 0 && index < ImageCount(); }
    int IndexOf(LoadKey key) const;
    void RemoveRecord(int index);
    void AnnounceChange(ListChangeKind kind, int index);
    void HandEventsToCompanions();
    bool IsAskedById(const ThumbnailRecord& record) const;
    void AskForPicture(int index);
    ThumbnailRequest RequestFor(const ThumbnailRecord& record) const;
    std::shared_ptr<TLumivexIO> GetFrameIO(const QString& fileName);
    void LoadFinished(LoadKey key, LoadedPicture loaded);
    void DropDisplayPicture(ThumbnailRecord& record);
    void GiveBackSelectedPicture();

    // Layout and scrolling
    TRect ClientRectOf(const ThumbnailGrid& grid, int index) const;
    double ScrollFactor(Qt::Orientation axis) const;
    QScrollBar& BarOf(Qt::Orientation axis) const;
    void UpdateScrollBar(Qt::Orientation axis);
    void Scroll(Qt::Orientation axis, int sliderAction);

    // Painting
    int CurrentFrame() const { return std::min(frame_, ImageCount() - 1); }
    std::vector<int> VisibleImages() const;
    bool PaintCells(TBitmap& dest, bool& pictureWasMissing);
    void ProvidePicture(int index, int queuePosition);
    void PaintCell(TBitmap& dest, int index);
    void PaintPicture(CellPainter& painter, ThumbnailRecord& record);
    void ForgetWhatIsOutOfSight(const std::vector<int>& visible);

    // The selection
    bool IsListed(int index) const;
    std::vector<int> ImagesBetween(int from, int to) const;
    void SelectRange(int anchor, QPoint to);
    int TargetOf(SelectionMove move) const;
    void ScrollToSelection(SelectionMove move);
    void DragContent(const Press& press, QPoint to);

    std::vector<ThumbnailRecord> records_;
    std::uint64_t keysIssued_ = 0;
    ListChange lastChange_;
    TIEVirtualImageList pictures_{"ILIST", true};
    TIEVirtualImageList displayCache_{"ICACHE", true};
    std::map<QString, std::shared_ptr<TLumivexIO>> frameIOs_;  // by file name; a load shares its own
    TIEStarter starter_;

    QSize thumbSize_{100, 100};
    QSize border_{4, 4};
    int upperGap_ = 0;
    int bottomGap_ = 0;
    int gridWidth_ = kOneRow;
    TIEMDisplayMode displayMode_ = mdGrid;
    QPoint origin_;
    TScrollStyle scrollBars_ = ssBoth;
    bool flatScrollBars_ = false;
    bool layingOut_ = false;

    TBitmap backBuffer_;
    BackgroundLook backgroundLook_;
    bool fillThumbnail_ = true;
    int paintLocks_ = 0;
    bool allDisplayed_ = false;

    int selected_ = -1;
    TIEBitmap* selectedPicture_ = nullptr;  // on loan from pictures_
    std::vector<int> selectionList_;
    int anchor_ = -1;                // where a range with Shift begins
    bool multiSelecting_ = false;    // an image joins the selection instead of replacing it
    bool addMode_ = false;           // and is not toggled off when it is selected already
    bool selectionChanged_ = false;  // by the last SelectImage
    bool userMessage_ = false;       // the mouse, a key or a scroll bar is being handled
    TIEMMouseInteract mouseInteract_{mmiSelect};
    TIEMKeyInteract keyInteract_{mkiMoveSelected};
    std::optional<Press> press_;
    int wheelRemainder_ = 0;

    std::optional<StateBeforePlaying> beforePlaying_;
    QTimer frameTimer_;
    int frame_ = 0;
    bool frameWasPlayed_ = false;
    bool steppingFrame_ = false;

    TIEProgressEvent onProgress_;
    std::function<void()> onFinishWork_;
    std::unique_ptr<TLumivexMIO> mio_;
    std::unique_ptr<TLumivexProc> proc_;
};

}  // namespace qm

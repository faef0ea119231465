// The image view: a document's layers and selection, zoomed and scrolled over a background, edited with the mouse.
#pragma once

#include <QTimer>
#include <memory>

#include "document/document.h"
#include "document/document_host.h"
#include "document/layers/layer_geometry.h"
#include "document/layers/layers_stream.h"
#include "document/painting/background.h"
#include "document/painting/compositor.h"
#include "document/painting/selection_painter.h"
#include "imagecore/progress.h"
#include "imageio/io_picture_codec.h"
#include "imageio/video/video_window.h"
#include "imageview/cursors/view_cursors.h"
#include "imageview/scrolling/scroll_bars.h"
#include "imageview/view/view_base.h"
#include "imageview/view/view_events.h"

namespace qm {

class TIETransitionEffects;
class TImage;
class TLumivexIO;
class TLumivexProc;
class ViewGestures;

// What the coordinates given to Select, SelectRect, SelectMagicWand and AddSelPoint count.
enum TIESelectionBase : std::uint8_t { iesbClientArea, iesbBitmap };

// What the layers are composed for. Only the screen gets a background, layer boxes and the selection's shading.
enum class DrawTarget : std::uint8_t { Screen, FlatPicture };

// The settings that are merely read when they are needed.
struct ViewSettings {
    TIESelectionBase SelectionBase = iesbClientArea;
    int MagicWandTolerance = 15;
    bool MagicWandDilate = false;
    SelectionLook SelectionStyle;
    bool DelayMaskOutline = true;  // the outline is left out while the view scrolls or zooms
    bool DelayZoomFilter = false;  // and so is the zoom filter

    // These take effect at the next Update.
    bool AutoFit = false;
    bool AutoStretch = false;
    bool AutoShrink = false;
    TIEScrollBarParams HScrollBarParams;
    TIEScrollBarParams VScrollBarParams;

    TIEMouseWheelParams MouseWheelParams;
    bool LayersAutoUndo = false;  // moving, resizing or rotating a layer with the mouse saves an undo step
    bool EnableInteractionHints = true;
    TPen LayerBoxPen{.Style = psDot, .Mode = pmNot};
};

class TLumivexView : public TIEView, public DocumentHost, public VideoWindow, public ViewEvents, public ViewSettings {
public:
    static constexpr int kAllLayers = -1;

    explicit TLumivexView(QWidget* parent = nullptr);
    ~TLumivexView() override;

    static QString GetLumivexVersion();

    // The document

    Document& GetDocument() override { return document_; }
    const Document& GetDocument() const { return document_; }
    void DocumentChanged() override;

    // The current layer's picture, never null. Fetch it anew after anything that may replace it.
    TIEBitmap* GetIEBitmap() override { return &document_.GetImage(); }
    // The same pixels; null unless the view keeps them in a platform bitmap, as it does at first where one can hold
    // them.
    TBitmap* GetBitmap() override;
    bool GetLegacyBitmap() const { return legacyBitmap_; }
    virtual void SetLegacyBitmap(bool legacy);
    // Shows a bitmap that stays the caller's; null gives the layer an empty one of its own again.
    void SetExternalBitmap(TIEBitmap* bitmap);

    TIEBitmap* GetAlphaChannel() override;
    bool GetHasAlphaChannel() override;
    void RemoveAlphaChannel(bool merge) override;

    virtual bool IsEmpty() const;
    void Clear();
    // Makes the image 1 x 1 and clears it.
    void Blank();
    // Null clears.
    virtual void Assign(const TLumivexView* source);
    void Assign(const TBitmap& source);
    void ImageChange() override;

    void SetDPIX(int dpi) override;
    void SetDPIY(int dpi) override;

    // The companions, which are made at first use and work on this view

    TLumivexIO& GetIO();
    TLumivexProc& GetProc();
    // It holds the transition events too. Resizing or blanking the view ends its run.
    TIETransitionEffects& GetTransition();
    const TIEProgressEvent& GetOnProgress() const { return onProgress_; }
    const std::function<void()>& GetOnFinishWork() const { return onFinishWork_; }
    const std::function<void(TIEUndoSource)>& GetOnSaveUndo() const { return onSaveUndo_; }
    void SetOnProgress(TIEProgressEvent handler);
    void SetOnFinishWork(std::function<void()> handler);
    void SetOnSaveUndo(std::function<void(TIEUndoSource)> handler);

    void PostVideoMessage(VideoMessage message, std::weak_ptr<TIEDirectShow> sender) override;
    HostSelection GetHostSelection() override;
    int GetUndoLayerIndex() const override { return GetCurrentLayerIndex(); }
    TIEBitmap* GetUndoLayerBitmap(int index) override;
    std::optional<HostSnapshot> TakeSnapshot(TIEUndoSource source, const HostSnapshot* restoring) override;
    void RestoreSnapshot(TIEUndoSource source, const HostSnapshot& snapshot) override;

    // Layers

    int GetLayerCount() const { return document_.Layers.GetCount(); }
    TIELayer& GetLayer(int index) { return document_.Layers[index]; }
    TIELayer& GetCurrentLayer() { return document_.Layers.Current(); }
    int GetCurrentLayerIndex() const { return document_.Layers.GetCurrentIndex(); }
    virtual void SetCurrentLayer(int index);
    int AddLayer();
    void RemoveLayer(int index);
    void MoveLayer(int from, int to);
    void ClearLayers();
    // Merges the layers into the canvas; a vector view's objects stay as they are, over it.
    void FlattenLayers();
    bool GetLayersSync() const { return document_.Layers.LayersSync; }
    void SetLayersSync(bool sync);

    // For one layer, or kAllLayers.
    void ApplyLayerSizes(int index);
    void ApplyLayerRotations(int index);
    void CropLayersToOpaque(int index);

    // In client pixels.
    int FindLayerAt(int x, int y, bool selectableOnly = true);
    bool IsPointInLayer(int x, int y, int index) const;
    LayerGrips GetLayerGrips(int index) const;
    Grip GetLayerGripAt(int x, int y) const;

    // Composes all layers at 100 %, whatever the view shows, into a bitmap of their joint extent.
    virtual void DrawLayersTo(TIEBitmap& dest);

    void SaveLayersToStream(TStream& stream, int pictureFormat = kDeflatedLayerPictures);
    bool LoadLayersFromStream(TStream& stream);
    bool LoadLayersFromFile(const QString& fileName);

    // The selection

    bool HasSelection() const { return document_.Selection.HasSelection; }
    // For direct changes, which need an Update.
    AreaSelection& GetSelection();
    std::span<const QPoint> GetSelectionPoints() const { return document_.Selection.Polygon.Points; }
    int GetSelectionPointCount() const { return static_cast<int>(GetSelectionPoints().size()); }
    // The inclusive bounding box, in pixels of the current layer.
    int GetSelX1() const { return document_.Selection.GetBounds().Left; }
    int GetSelY1() const { return document_.Selection.GetBounds().Top; }
    int GetSelX2() const { return document_.Selection.GetBounds().Right; }
    int GetSelY2() const { return document_.Selection.GetBounds().Bottom; }

    virtual void Select(int x1, int y1, int x2, int y2, SelectMode mode = SelectMode::Replace);
    void SelectMagicWand(int x, int y, bool add);
    void Deselect();
    void InvertSelection();
    void MoveSelectionBy(int dx, int dy);
    void ZoomToSelection();

    // These build the polygons; UpdateMaskFromPolygons then selects their pixels.
    void SelectRect(int x1, int y1, int x2, int y2, SelectMode mode, RectConstraints constraints = {});
    virtual void AddSelPoint(int x, int y);
    void EndSelPolygon();
    virtual void UpdateMaskFromPolygons();
    // Finishes the polygon that the mouse is drawing. `close` drops the point that a double click has repeated.
    void EndPolygonSelection(bool additive, bool close);

    void ShowSelection();
    void HideSelection();
    // One more outline for the view to draw and animate; it selects nothing, and lives as long as the view.
    TIESelPolygon& NewSelPolygon(TColor colorA, TColor colorB, bool sizeable, bool animated);

    TIESelectionOptions GetSelectionOptions() const { return selectionOptions_; }
    void SetSelectionOptions(TIESelectionOptions options);
    void SetSelectionIntensity(int intensity);
    void SetAntColorA(TColor color);
    void SetAntColorB(TColor color);

    // Without a selection these work on the whole image.
    void CopySelectionTo(TLumivexView& dest);
    void CopySelectionTo(TBitmap& dest);
    void CopySelectionTo(TImage& dest);
    void SetAlphaInSelection(int alpha);
    // Only in an ie24RGB image.
    void FillSelection(TRGB color);

    void SaveSelectionToStream(TStream& stream);
    void LoadSelectionFromStream(TStream& stream, SelectionFit fit);

    // Zoom and origin

    const Viewport& GetViewport() const { return viewport_; }
    int GetViewClientWidth() const { return GetClientSize().width(); }
    int GetViewClientHeight() const { return GetClientSize().height(); }
    int ScreenToBitmapX(int x) const { return viewport_.ScreenToBitmapX(x); }
    int ScreenToBitmapY(int y) const { return viewport_.ScreenToBitmapY(y); }
    int BitmapToScreenX(int x) const { return viewport_.BitmapToScreenX(x); }
    int BitmapToScreenY(int y) const { return viewport_.BitmapToScreenY(y); }

    // In percent. Zooming keeps the middle of the client area in place.
    double GetZoom() const { return viewport_.X.Zoom; }
    double GetZoomX() const { return viewport_.X.Zoom; }
    double GetZoomY() const { return viewport_.Y.Zoom; }
    void SetZoom(double percent);
    void SetZoomX(double percent);
    void SetZoomY(double percent);
    void ZoomAroundPoint(int x, int y, double percent);
    double GetFitZoom() const;
    void Fit();

    // In zoomed pixels.
    int GetViewX() const { return viewport_.X.Origin; }
    int GetViewY() const { return viewport_.Y.Origin; }
    void SetViewXY(int x, int y);
    void SetViewX(int x);
    void SetViewY(int y);
    QPoint GetMaxOrigin() const { return viewport_.GetMaxOrigin(); }
    bool ImageScrollable() const { return !GetMaxOrigin().isNull(); }

    bool GetCenter() const { return viewport_.Center; }
    void SetCenter(bool center);
    TScrollStyle GetScrollBars() const { return scrollBars_; }
    virtual void SetScrollBars(TScrollStyle style);
    bool GetFlatScrollBars() const { return flatScrollBars_; }
    void SetFlatScrollBars(bool flat);

    // Painting

    // Brings the geometry up to date and has the view repainted.
    void Update() override;
    // An Update is lost while a lock is held; the last UnlockUpdate makes one.
    void LockUpdate() { ++updateLocks_; }
    void UnlockUpdate();
    void UnlockUpdateNoRefresh();

    // Composes the back buffer at once if it is out of date. The next paint event shows it.
    virtual void Paint();
    void LockPaint() override { ++paintLocks_; }
    int UnlockPaint() override;
    int UnlockPaintNoRefresh() override;

    // For a change of something that a descendant draws over the layers: the layers are not composed again.
    void UpdateKeepingLayers();
    // Has the back buffer composed again, but only that part of it shown.
    void InvalidateBufferRect(const TRect& rect);
    TBitmap& GetBackBuffer() { return backBuffer_.GetTBitmap(); }

    void SetBackground(TColor color) override;
    const BackgroundLook& GetBackgroundLook() const { return backgroundLook_; }
    TIEBackgroundStyle GetBackgroundStyle() const { return backgroundLook_.Style; }
    void SetBackgroundStyle(TIEBackgroundStyle style);
    void SetChessboardStyle(int size, TBrushStyle brushStyle);
    void SetWallPaper(const QImage& picture);
    void SetWallPaperStyle(TIEWallPaperStyle style);
    void DrawBackgroundOnCanvas(TCanvas& canvas) const;

    TResampleFilter GetZoomFilter() const { return zoomFilter_; }
    void SetZoomFilter(TResampleFilter filter);
    bool GetEnableAlphaChannel() const { return enableAlphaChannel_; }
    void SetEnableAlphaChannel(bool enable);
    bool GetDrawVersion() const { return drawVersion_; }
    void SetDrawVersion(bool draw);

    // The mouse

    TIEMouseInteract GetMouseInteract() const { return mouseInteract_; }
    virtual void SetMouseInteract(TIEMouseInteract wanted);

    // The cursor in effect. SetCursor also makes it the one that RestoreCursor returns to.
    TCursor GetCursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    void ApplyCursor(TCursor cursor);
    void RestoreCursor() { ApplyCursor(defaultCursor_); }

    // A box beside the pointer, as wide as `widest` at least, until the button is released.
    void SetHint(const QString& text, QPoint position, const QString& widest);

    // While the left button is held, has the view scroll toward a pointer that is outside the picture. Each step
    // ends with ShiftMousePositions and a MouseMove at the same position.
    void AutoScroll();
    void StartSmoothScroll(QPoint target);
    void StopSmoothScroll();

    // What the widget's mouse events come down to.
    virtual void MouseDown(const PointerEvent& event);
    virtual void MouseMove(const PointerEvent& event);
    virtual void MouseUp(const PointerEvent& event);
    virtual void LayerNotify(int layer, TIELayerEvent event);

    QSize sizeHint() const override;

protected:
    // Whether the view is in a window, or is one. Until then its client area counts as 50 x 50.
    bool HasParentWindow() const;
    // After layers were loaded, the I/O component's parameters take the size of the canvas.
    void HandSizeToIO();
    // For the layers' pictures in a stream; it follows the options of the I/O component.
    const PictureCodec* GetPictureCodec() const { return &pictureCodec_; }

    // Runs `change`, then DocumentChanged, also when it throws.
    void ChangeDocument(const std::function<void()>& change);

    virtual void ViewChanging(ViewChangingKind kind, double newValue);
    virtual void ViewChange(ViewChangeKind kind);

    // Composes the layers as `viewport` shows them. Overrides draw over them afterwards.
    virtual void DrawLayersToBackBuffer(TIEBitmap& dest, const Viewport& viewport, DrawTarget target);
    // Draws what lasts for one paint event over a copy of the back buffer; viewport()->update() asks for one.
    virtual void PaintOverlays(TCanvas& canvas);
    // Called with the client box of a rectangular selection while its grips or its outline are drawn.
    virtual void DrawSelectionGrid(TCanvas& /*canvas*/, const TRect& /*box*/) {}

    PointerTrack& Pointer() { return pointer_; }
    const PointerTrack& Pointer() const { return pointer_; }
    // The picture has scrolled by that many client pixels under a drag.
    virtual void ShiftMousePositions(QPoint shift);

    // The event arrives ignored; who uses the key accepts it.
    virtual void KeyDown(QKeyEvent& event);
    virtual void KeyUp(QKeyEvent& event);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    static constexpr int kOutlineInterval = 210;  // ms

    struct InteractionHint {
        QString Text;
        QPoint Position;
        QString Widest;
    };

    // Geometry
    QSize GetClientSize() const;
    void MeasureViewport();
    void ConnectScrollBars();
    void ApplyAutoZoom();
    double GetAutoZoom() const;
    void HideScrollBars();
    void LimitOrigin();
    void UpdateScrollBars();
    void ChangeZoom(double zoomX, double zoomY);
    void ScrollTo(QPoint origin);
    void DelayCostlyPainting();
    void ScrollByWheel(int direction, bool sideways);
    void ZoomByWheel(int direction, QPoint position);

    // Painting
    void Invalidate();
    void ComposeBackBuffer();
    CompositionOptions OptionsFor(DrawTarget target) const;
    void ComposeForScreen(TIEBitmap& dest, const Viewport& viewport);
    void PaintBackground(TIEBitmap& dest);
    void MarkCurrentLayer(TBitmap& dest);
    void ShowFrame(const TRect& exposed);
    void PaintVideo(TCanvas& canvas);
    void StopTransition();
    void PaintSelection(TCanvas& canvas);
    void PaintOutline(TCanvas& canvas, const TIESelPolygon& polygon, int index);
    void PaintMaskOutline(SelectionPainter& painter);
    void CountDownDelays();
    void OutlineTick();

    // The mouse and the keys
    void AutoScrollStep();
    void SmoothScrollStep();
    bool WantsSpecialKey(const QKeyEvent& event);

    // The document
    void ForLayers(int index, const std::function<void(TIELayer&)>& action);
    QPoint ToLayerPoint(int x, int y) const;
    void CopySelectedArea(TIEBitmap& dest);
    void TakeLookOf(const TLumivexView& source);
    void HandDpiToIO(Qt::Orientation axis, int dpi);

    Document document_;
    bool legacyBitmap_ = true;
    TIESelectionOptions selectionOptions_{iesoAnimated, iesoSizeable, iesoMoveable, iesoCanScroll};
    std::vector<std::unique_ptr<TIESelPolygon>> extraPolygons_;

    Viewport viewport_;
    TScrollStyle scrollBars_ = ssBoth;
    bool flatScrollBars_ = false;
    int updateLocks_ = 0;
    bool updating_ = false;

    TIEBitmap backBuffer_;
    TIEBitmap keptLayers_;  // the back buffer as it was before a descendant drew over it
    QImage frame_;          // the back buffer with the overlays
    bool backBufferDirty_ = true;
    bool keepLayers_ = false;  // UpdateKeepingLayers was called since the last Update
    bool layersKept_ = false;  // and keptLayers_ has been filled since
    bool composing_ = false;
    bool inPaintEvent_ = false;
    int paintLocks_ = 0;
    BackgroundLook backgroundLook_;
    TResampleFilter zoomFilter_ = rfNone;
    bool zoomFilterSuspended_ = false;  // during a gesture
    bool enableAlphaChannel_ = true;
    bool drawVersion_ = false;
    InteractionHint hint_;
    QTimer outlineTimer_;
    int outlinePhase_ = 0;
    int filterDelayCount_ = 0;  // paints left without the zoom filter
    int outlineSkipCount_ = 0;  // and without the mask's outline

    TIEMouseInteract mouseInteract_;
    std::unique_ptr<ViewGestures> gestures_;
    PointerTrack pointer_;
    PointerEvent lastPointerEvent_;
    bool inDoubleClick_ = false;
    int wheelRemainder_ = 0;
    TCursor defaultCursor_ = crIECross;
    TCursor cursor_ = crDefault;
    QTimer autoScrollTimer_;
    QTimer smoothScrollTimer_;
    QPoint smoothScrollTarget_;

    TIEProgressEvent onProgress_;
    std::function<void()> onFinishWork_;
    std::function<void(TIEUndoSource)> onSaveUndo_;
    IOPictureCodec pictureCodec_;
    std::unique_ptr<TIETransitionEffects> transition_;
    // Last, since they let go of the view while they are destroyed.
    std::unique_ptr<TLumivexProc> proc_;
    std::unique_ptr<TLumivexIO> io_;
};

}  // namespace qm

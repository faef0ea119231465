// The vector view: an image view with annotation objects over its layers, drawn and edited with the mouse.
#pragma once

#include <QTimer>
#include <deque>
#include <memory>

#include "document/objects/hit_test.h"
#include "document/objects/object_grips.h"
#include "document/objects/object_properties.h"
#include "document/objects/object_rotation.h"
#include "document/objects/object_stream.h"
#include "document/objects/painting/object_frame.h"
#include "document/objects/painting/object_layer.h"
#include "imageview/vector/vect_events.h"
#include "imageview/vector/vect_interact.h"
#include "imageview/view/lumivex_view.h"

namespace qm {

class InPlaceEditor;
class MeasureHint;
class ObjectGestures;

enum TIEVUndoMode : std::uint8_t {
    ieumSeparated,  // the view keeps a list of snapshots
    ieumShared,     // they go onto the processing component's undo stack
};

// The settings that are merely read when they are needed.
struct VectSettings {
    bool SelectOnMouseDown = true;  // else at the release
    int MaxSelectionDistance = -1;  // in client pixels; -1: the nearest object is found however far it is
    bool ObjAutoUndo = false;       // before a change by the mouse, a paste or a removal
    TIEVUndoMode ObjUndoMode = ieumSeparated;
    int ObjUndoLimit = 1;              // of the view's own list
    bool MeasureRubberSegment = true;  // the perimeter of an unfinished polygon includes the line to the pointer
    TPen RubberPen{.Mode = pmNot};
};

// The properties of single objects are in ObjectProperties; Objects() is the store, with the template and ShareBitmaps.
class TLumivexVect : public TLumivexView,
                     public ObjectProperties,
                     public ObjectGrips,
                     public VectEvents,
                     public VectSettings {
public:
    explicit TLumivexVect(QWidget* parent = nullptr);
    ~TLumivexVect() override;

    // The objects
    void RemoveObject(int hobj);
    void RemoveAllObjects();
    // Counter-clockwise, in degrees.
    void RotateObject(int hobj, TIERotateCenter center, double angle);
    // Answers the handle of the copy.
    int CopyObjectTo(int hobj, TLumivexVect& destination) const;
    void CopyAllObjectsTo(TLumivexVect& destination) const;
    using TLumivexView::Assign;
    // Null removes the objects too, and a vector view brings its own.
    void Assign(const TLumivexView* source) override;

    // The nearest object within MaxSelectionDistance: of a client position, selectable or not, and of a bitmap pixel.
    ObjectHit FindObjectAt(int x, int y) const;
    ObjectHit FindNearestObject(QPoint point, bool selectableOnly) const;
    // Of the selected objects, at a client position.
    TIEVGrip FindObjectGripAt(QPoint position) const { return FindGripAt(Objects(), ScreenMapping(), position); }

    // The selected objects
    int GetSelObjectsCount() const { return static_cast<int>(Objects().SelObjects().size()); }
    // 0 for an index outside the selection.
    int GetSelObject(int index) const;
    bool IsSelObject(int hobj) const { return Objects().IsSelObject(hobj); }
    void AddSelObject(int hobj);
    void UnSelObject(int hobj);
    void SelAllObjects();
    void UnSelAllObjects();

    // Clipboard and undo
    void CopySelObjectsToClipboard() const;
    // The pasted objects take the place of the selected ones, and become the selection.
    void PasteObjectsFromClipboard(int dx, int dy);
    void SaveObjUndo();
    void RemoveLastObjUndo();
    void ClearObjUndo() { objUndo_.clear(); }
    // Complete object streams, the oldest first.
    const std::deque<Bytes>& GetObjUndoList() const { return objUndo_; }
    std::optional<HostSnapshot> TakeSnapshot(TIEUndoSource source, const HostSnapshot* restoring) override;
    void RestoreSnapshot(TIEUndoSource source, const HostSnapshot& snapshot) override;

    // Streams and files, as in object_stream.h and project_stream.h. Each first ends the editing of a text.
    void SaveObjectsToStream(TStream& stream);
    bool LoadObjectsFromStream(TStream& stream);
    bool LoadObjectsFromFile(const QString& fileName);
    void SaveProjectToStream(TStream& stream, int pictureFormat = kDeflatedLayerPictures);
    bool LoadProjectFromStream(TStream& stream);
    void SaveProjectToFile(const QString& fileName, int pictureFormat = kDeflatedLayerPictures);
    bool LoadProjectFromFile(const QString& fileName);
    bool ShowsObjects() const override { return true; }
    void ReplaceObjects(ObjectStore&& objects) override;

    // Drawing
    void Update() override;
    void RepaintObjects() override;
    // With the objects, but never their grips.
    void DrawLayersTo(TIEBitmap& dest) override;
    // At 100 %.
    void DrawObjectsToImage(TIEBitmap& image, bool antialias = true, int hobj = iehAll);
    // Onto the current layer; the objects stay.
    void DrawObjectsOntoImage(bool antialias = true);
    // By the last composition.
    int GetDrawnObjectCount() const { return objectLayer_.DrawnObjectCount; }

    bool GetObjAntialias() const { return objAntialias_; }
    void SetObjAntialias(bool antialias);
    bool GetZoomObjectsWidth() const { return zoomObjectsWidth_; }
    void SetZoomObjectsWidth(bool zoom);
    TResampleFilter GetBitmapResampleFilter() const { return bitmapResampleFilter_; }
    void SetBitmapResampleFilter(TResampleFilter filter);
    // Smooths objects by supersampling where the canvas cannot do it.
    virtual void SetAntialiasedMerge(bool merge);

    // Measures
    TIEUnits GetMUnit() const { return mUnit_; }
    // Also of new rulers.
    void SetMUnit(TIEUnits unit);
    double GetUnitScale() const { return Objects().UnitScale; }
    void SetUnitScale(double scale);
    int GetFloatDigits() const { return floatDigits_; }
    void SetFloatDigits(int digits);
    int GetFloatPrecision() const { return floatPrecision_; }
    void SetFloatPrecision(int precision);
    MeasureScale GetMeasureScale() const;
    MeasureFactors ComputeMeasureFactors(TIEUnits unit) const { return GetMeasureScale().Factors(unit); }
    // Of the selected pixels, in MUnit.
    double GetSelectionPerimeter() const;
    double GetSelectionArea() const;
    void SetDPIX(int dpi) override;
    void SetDPIY(int dpi) override;

    // The mouse
    TIEVMouseInteract GetMouseInteractVt() const { return mouseInteractVt_; }
    // Of several modes the one that is new wins. All but the measuring ones end the view's own interactions.
    void SetMouseInteractVt(TIEVMouseInteract wanted);
    void SetMouseInteract(TIEMouseInteract wanted) override;
    // Ends the creation of an object, a drag, and the editing of a text.
    void CancelInteraction();
    void MouseDown(const PointerEvent& event) override;
    void MouseMove(const PointerEvent& event) override;
    void MouseUp(const PointerEvent& event) override;

    // Editing text in place
    bool IsEditingText() const { return GetEditedText() >= 0; }
    // -1 for none.
    int GetEditedText() const;
    // Only a text or a memo with TextEditable.
    void ActivateTextEdit(int hobj);
    void DeactivateTextEdit();
    // So that what is typed next replaces it.
    void SelectEditedText();

protected:
    // Each fires the event of its name.
    virtual void VectorialChanged();
    virtual void VectorialChangedOnce();
    virtual void NewObject(int hobj) { Fire(OnNewObject, hobj); }
    virtual void UserSelectObject(int hobj) { Fire(OnUserSelectObject, hobj); }
    virtual void UserDeselectObject(int hobj) { Fire(OnUserDeselectObject, hobj); }
    virtual void ObjectMoveResize(int hobj, TIEVGrip grip, QPoint& step) { Fire(OnObjectMoveResize, hobj, grip, step); }
    virtual void ObjectClick(int hobj) { Fire(OnObjectClick, hobj); }
    virtual void ObjectDblClick(int hobj) { Fire(OnObjectDblClick, hobj); }
    virtual void ObjectOver(int hobj) { Fire(OnObjectOver, hobj); }

    // The shape of an object that is being dragged out, between two client positions.
    virtual void DrawObjRubberLine(TCanvas& canvas, const TRect& corners);
    virtual void DrawObjRubberBox(TCanvas& canvas, const TRect& corners);
    virtual void DrawObjRubberEllipse(TCanvas& canvas, const TRect& corners);
    virtual void DrawObjRubberRuler(TCanvas& canvas, const TRect& corners);
    // An unfinished angle, with its next point at a client position.
    virtual void DrawObjRubberAngle(TCanvas& canvas, int hobj, QPoint next);
    // Lays the editor over its object.
    virtual void PlaceTextEditor();

    void ViewChanging(ViewChangingKind kind, double newValue) override;
    void ViewChange(ViewChangeKind kind) override;
    void DrawLayersToBackBuffer(TIEBitmap& dest, const Viewport& viewport, DrawTarget target) override;
    void PaintOverlays(TCanvas& canvas) override;
    void ShiftMousePositions(QPoint shift) override;
    void KeyDown(QKeyEvent& event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    friend class InPlaceEditor;
    friend class ObjectGestures;

    void SaveObjUndoIfAuto();
    // RemoveObject after its undo step.
    void DropObject(int hobj);
    // A press saves before it knows whether anything will change, so its snapshot lies beyond the limit, and pushes no
    // older one out, until the release keeps or drops it. True when a snapshot was taken.
    bool SaveTentativeUndo();
    void KeepTentativeUndo();
    void DropTentativeUndo();
    void SelectObjectNotify(int hobj);
    void ClearSelection();
    void ObjectsReplaced();
    bool LoadProject(const std::function<bool(Document&)>& load);

    ObjectMapping ScreenMapping() const { return {&GetViewport(), zoomObjectsWidth_}; }
    ObjectPaintOptions PaintOptions(const Viewport* viewport) const;
    void PaintObjectsLayer(TBitmap& dest, const Viewport& viewport, DrawTarget target);
    // For a step of a drag, which has changed the selected objects and nothing else.
    void RepaintDraggedObjects();
    void NoticeDragging();
    void DragTimerTick();
    void MeasuresChanged();
    void RefreshMeasureHint();

    TIEVMouseInteract mouseInteractVt_;
    std::unique_ptr<ObjectGestures> gestures_;
    std::unique_ptr<InPlaceEditor> editor_;  // null until a text is first edited
    std::unique_ptr<MeasureHint> measureHint_;
    QSize controlSize_;
    bool changedOnceFired_ = false;
    std::deque<Bytes> objUndo_;

    ObjectLayer objectLayer_;
    ObjectFrame objectFrame_;
    bool objAntialias_ = true;
    bool antialiasedMerge_ = false;
    bool zoomObjectsWidth_ = true;
    TResampleFilter bitmapResampleFilter_ = rfNone;
    bool dragging_ = false;  // the left button was down at the last composition
    QTimer dragTimer_;

    TIEUnits mUnit_ = ieuPIXELS;
    int floatDigits_ = 2;
    int floatPrecision_ = 15;
};

}  // namespace qm

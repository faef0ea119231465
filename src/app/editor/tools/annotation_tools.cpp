#include "app/editor/tools/annotation_tools.h"

#include "app/editor/tools/balloons.h"
#include "app/editor/window/icons.h"

namespace qm {
namespace {

constexpr TCursor kColorPickerCursor = 2000;
constexpr int kOpaque = 255;
constexpr int kHighlightOpacity = 60;
constexpr int kFillTolerance = 1;

}  // namespace

AnnotationTools::AnnotationTools(Editor& editor, PropertyControls& properties, const Settings& settings)
    : editor_(editor), view_(editor.LumivexVect), properties_(properties), settings_(settings) {
    RegisterCursor(kColorPickerCursor, QCursor(IconNamed("color_picker").pixmap(24, 24), 3, 21));
    for (int index = 0; index < kToolCount; ++index) {
        const auto tool = static_cast<Tool>(index);
        editor.Tools.Button(tool).OnClick = [this, tool] { SelectTool(tool); };
    }
    // However its drop-down is left, the tool is taken up with the choice that is down.
    editor.Tools.ArrowForm->OnHide = [this] { SelectTool(tbArrow); };
    editor.Tools.BalloonForm->OnHide = [this] { SelectTool(tbBalloon); };
}

void AnnotationTools::SelectTool(Tool tool) {
    editor_.Tools.Button(tool).SetDown(true);
    const bool keepsSelection = tool == tbMoveCanvas || tool == tbSelectRectangle || tool == tbFill;
    if (!keepsSelection) editor_.DeselectAll();

    switch (tool) {
        case tbSelect:
            SetVectorMode(mivEditObjects);
            view_.SetCursor(crArrow);
            break;
        case tbZoom: return UseViewTool({miZoom}, crIEZoomIn);
        case tbMoveCanvas: return UseViewTool({miScroll}, crIEHand);
        case tbSelectRectangle: return UseViewTool({miSelect}, crIESelectArea);
        case tbColorPicker: return UseViewTool({}, kColorPickerCursor);
        case tbFill: return UseViewTool({}, crIEFill);
        case tbLine: return UseLineTool(iesNone, iesNone);
        case tbArrow: return UseLineTool(editor_.Tools.ArrowForm->IsTwoSided() ? iesOutArrow : iesNone, iesOutArrow);
        case tbBox: return UseShapeTool(mivNewBox, bsClear);
        case tbElipse: return UseShapeTool(mivNewEllipse, bsClear);
        case tbHighLight: return UseHighlightTool();
        case tbPolyLine:
            UseShapeTool(mivNewPolyline, bsClear);
            properties_.ApplyFontToObjects();
            view_.SetObjPolylineClosed(iehTemplate, false);
            break;
        case tbText: return UseTextTool();
        case tbBalloon: return UseBalloonTool();
    }
}

void AnnotationTools::SetVectorMode(TIEVMouseInteractItem mode) {
    view_.SetMouseInteractVt(view_.GetMouseInteractVt() | TIEVMouseInteract{mode});
}

void AnnotationTools::UseViewTool(TIEMouseInteract interaction, TCursor cursor) {
    view_.SetMouseInteractVt({});
    view_.SetMouseInteract(interaction);
    view_.SetCursor(cursor);
}

void AnnotationTools::UseShapeTool(TIEVMouseInteractItem mode, TBrushStyle brush) {
    SetVectorMode(mode);
    properties_.ApplyObjectProperties();
    view_.SetObjBrushStyle(iehTemplate, brush);
    view_.SetObjPenStyle(iehTemplate, psSolid);
    view_.SetObjTransparency(iehTemplate, kOpaque);
    view_.SetCursor(crArrow);
}

void AnnotationTools::UseLineTool(TIEShape begin, TIEShape end) {
    UseShapeTool(mivNewLine, bsSolid);
    view_.SetObjBeginShape(iehTemplate, begin);
    view_.SetObjEndShape(iehTemplate, end);
}

void AnnotationTools::UseHighlightTool() {
    UseShapeTool(mivNewBox, bsSolid);
    view_.SetObjBrushColor(iehTemplate, clLime);
    view_.SetObjTransparency(iehTemplate, kHighlightOpacity);
}

void AnnotationTools::UseTextTool() {
    UseShapeTool(mivNewText, bsSolid);
    properties_.ApplyFontToObjects();
    view_.SetCursor(crIEText);
}

// The memo draws nothing but its text; see DrawBalloon.
void AnnotationTools::UseBalloonTool() {
    SetVectorMode(mivNewMemo);
    view_.SetObjPenStyle(iehTemplate, psClear);
    view_.SetObjBrushStyle(iehTemplate, bsClear);
    view_.SetObjBoxHighlight(iehTemplate, false);
    view_.SetObjMemoBorderStyle(iehTemplate, psClear);
    view_.SetObjMemoTextBrushStyle(iehTemplate, bsClear);
    properties_.ApplyObjectProperties();
    properties_.ApplyFontToObjects();
    view_.SetCursor(crIEText);
}

void AnnotationTools::LumivexVectNewObject(int hobj) {
    editor_.MarkModified(Redraw::None);  // amid the gesture that made it
    if (view_.GetObjKind(hobj) == iokMemo) MakeBalloon(view_, hobj, editor_.Tools.BalloonForm->GetBalloonKind());
    if (view_.GetObjKind(hobj) == iokPolyline) view_.SetObjPolylineClosed(hobj, true);
    if (settings_.SelectionModeAfterNewObject) SelectTool(tbSelect);
    properties_.ShowObjectProperties();
}

void AnnotationTools::LumivexVectMouseDown(const PointerEvent& event) {
    const ToolPanel& tools = editor_.Tools;
    if (tools.IsPressed(tbZoom) || tools.IsPressed(tbMoveCanvas)) return;
    if (event.IsLeft() && tools.IsPressed(tbColorPicker)) PickColor(event.Pos);
    if (event.IsLeft() && tools.IsPressed(tbFill)) Fill(event.Pos);
    if (tools.IsPressed(tbSelect)) SelectWhatIsAt(event.Pos);
    if (event.IsRight()) {
        editor_.UpdateEditState();
        const QRect point = view_.FromClient(TRect::Sized(event.Pos.x(), event.Pos.y(), 1, 1));
        editor_.Menus.mnMainViewPopup->popup(view_.viewport()->mapToGlobal(point.topLeft()));
    }
}

// The colour is the one on the screen, after zoom and composition.
void AnnotationTools::PickColor(QPoint point) {
    editor_.DeselectAll();
    view_.Paint();
    const QImage shown = view_.GetBackBuffer().GetImage();
    if (shown.valid(point)) editor_.Tools.pnlForeColor->SetColor(ToColor(shown.pixelColor(point)));
}

void AnnotationTools::Fill(QPoint point) {
    if (view_.HasSelection()) return FillSelectedArea();
    const WaitCursor busy;
    view_.MagicWandTolerance = kFillTolerance;
    view_.SelectMagicWand(point.x(), point.y(), false);
    FillSelectedArea();
    view_.Deselect();
}

// To the view an empty selection stands for the whole layer.
void AnnotationTools::FillSelectedArea() {
    if (view_.GetSelection().Mask.IsEmpty()) return;
    editor_.LumivexProc.SaveUndo(ieusImage);
    view_.GetIEBitmap()->SetPixelFormat(ie24RGB);
    view_.SetAlphaInSelection(kOpaque);
    view_.FillSelection(ToRGB(editor_.Tools.pnlForeColor->GetColor()));
    editor_.MarkModified(Redraw::Document);
}

// The move tool is two of the view's modes, one for objects and one for layers. This switches to the one that the
// press needs, before the view sees it.
void AnnotationTools::SelectWhatIsAt(QPoint point) {
    if (IsOnObjectGrip(point)) return;
    if (const int hobj = view_.FindObjectAt(point.x(), point.y()).Handle; hobj >= 0) {
        if (view_.GetMouseInteractVt().Has(mivEditObjects)) return;
        SelectTool(tbSelect);
        view_.AddSelObject(hobj);
    } else if (const int layer = view_.FindLayerAt(point.x(), point.y()); layer > 0) {
        if (view_.GetMouseInteract().Has(miMoveLayers)) return;
        editor_.SelectLayer(layer);
        properties_.ShowObjectProperties();
    } else {
        view_.SetCursor(crArrow);
    }
}

// The corner grips of an ellipse lie far from the ellipse itself.
bool AnnotationTools::IsOnObjectGrip(QPoint point) const {
    if (!view_.GetMouseInteractVt().Has(mivEditObjects)) return false;
    const TIEVGrip grip = view_.FindObjectGripAt(point);
    return grip != ievgNone && grip != ievgMove;
}

}  // namespace qm

#include "app/editor/editor.h"

#include <QBoxLayout>
#include <QGuiApplication>

#include "app/editor/window/help_topics.h"
#include "app/product/product.h"
#include "app/windows/message_boxes.h"
#include "components/controls/click_splitter.h"
#include "components/help/help_viewer.h"
#include "platform/arithmetic.h"
#include "platform/clipboard.h"

namespace qm {
namespace {

constexpr char kReady[] = "Ready";
constexpr int kChessboardSquare = 16;
constexpr int kUndoSteps = 20;
constexpr int kPickDistance = 10;  // pixels at 96 dpi
constexpr int kWheelStep = 15;     // percent of the client area

QString WithReason(const QString& message, const QString& reason) {
    return reason.isEmpty() ? message : message + '\n' + reason;
}

}  // namespace

Editor::Editor(QMainWindow& window)
    : Window(window),
      LumivexVect(*new TLumivexVect(&window)),
      LumivexProc(LumivexVect.GetProc()),
      Actions(LumivexVect),
      Menus(window, Actions),
      Bars(window, Actions, *Menus.mnMRU),
      Tools(*new ToolPanel(&window)),
      StatusBar(*new TStyledStatusBar(&window)) {
    SetUpView();
    SetUpStatusBar();
    LayOut();
}

// The window destroys the view later, when nobody is left to hear from it.
Editor::~Editor() {
    static_cast<ViewEvents&>(LumivexVect) = {};
    static_cast<VectEvents&>(LumivexVect) = {};
}

void Editor::SetUpView() {
    TLumivexVect& view = LumivexVect;
    const auto scaled = [&](int length) { return Round(length * view.devicePixelRatioF()); };
    view.setAccessibleName("Canvas");
    SetHelpContext(&view, kEditorHelp);
    view.SetBackground(clCream);
    view.SetChessboardStyle(scaled(kChessboardSquare), bsSolid);
    view.SetBackgroundStyle(iebsChessboard);
    view.SetFlatScrollBars(true);
    view.SetZoomFilter(rfFastLinear);
    view.DelayZoomFilter = true;
    view.MouseWheelParams = {.Action = iemwScroll, .Variation = iemwPercent, .Value = kWheelStep};
    view.SetSelectionOptions(
        {iesoAnimated, iesoSizeable, iesoMoveable, iesoMarkOuter, iesoCanScroll, iesoSelectTranspLayers});
    view.SetLayersSync(false);

    view.SetAntialiasedMerge(true);
    view.SetFloatPrecision(2);
    view.Objects().ShareBitmaps = false;
    view.SelectOnMouseDown = true;
    view.MaxSelectionDistance = scaled(kPickDistance);
    view.GripSize = scaled(view.GripSize);
    view.SelectionStyle.GripSize = scaled(view.SelectionStyle.GripSize);

    view.LayersAutoUndo = true;
    view.ObjAutoUndo = true;
    view.ObjUndoMode = ieumShared;
    LumivexProc.AutoUndo = true;
    LumivexProc.UndoLimit = kUndoSteps;
}

void Editor::SetUpStatusBar() {
    StatusBar.Panels.Add().SetSpring(true);
    const auto addPanel = [&](const QString& widest, const QString& hint) {
        TStyledStatusPanel& panel = StatusBar.Panels.Add();
        panel.SetWidth(QFontMetrics(StatusBar.PaintFont()).horizontalAdvance(widest) + 20);
        panel.Hint = hint;
    };
    addPanel("0000:00000", "Position");
    addPanel("1000%", "Zoom");
    addPanel("0000x00000", "Canvas size");
    SetStatusText(StatusPanel::Step, kReady);
    Window.setStatusBar(&StatusBar);
}

void Editor::LayOut() {
    auto* splitter = new TClickSplitter;
    splitter->setToolTip("Hide or show the tools");
    splitter->OnCanResize = [](int& newSize, bool& accept) { accept = newSize == ToolPanel::kWidth; };

    auto* client = new QWidget;
    auto* row = new QHBoxLayout(client);
    row->setContentsMargins({});
    row->setSpacing(0);
    row->addWidget(&Tools);
    row->addWidget(splitter);
    row->addWidget(&LumivexVect, 1);
    Window.setCentralWidget(client);
}

void Editor::MarkModified(Redraw redraw) {
    FModified = true;
    switch (redraw) {
        case Redraw::Document: LumivexVect.DocumentChanged(); break;
        case Redraw::Objects: LumivexVect.RepaintObjects(); break;
        case Redraw::None: break;
    }
}

void Editor::MarkSaved(const QString& fileName) {
    FFileName = fileName;
    FModified = false;
    UpdateCaption();
}

void Editor::DocumentReplaced(const QString& fileName) {
    DeselectAll();
    LumivexVect.DocumentChanged();
    LumivexVect.ClearObjUndo();
    LumivexProc.ClearUndo();
    MarkSaved(fileName);
    ShowCanvasSize();
    UpdateEditState();
}

int Editor::AddPictureLayer(const TIEBitmap& picture) {
    DeselectAll();
    LumivexProc.SaveUndo(ieusProject);
    const int index = LumivexVect.AddLayer();
    LumivexVect.GetIEBitmap()->Assign(picture);
    MarkModified(Redraw::Document);
    return index;
}

void Editor::DeselectAll() {
    LumivexVect.DeactivateTextEdit();
    LumivexVect.Deselect();
    LumivexVect.SetCurrentLayer(0);
    LumivexVect.UnSelAllObjects();  // last, as its event has the controls brought up to date
}

void Editor::SelectMoveTool() {
    DeselectAll();
    LumivexVect.SetMouseInteract({miMoveLayers, miResizeLayers});
    LumivexVect.SetCursor(crArrow);
    Tools.Button(tbSelect).SetDown(true);
}

void Editor::SelectLayer(int index) {
    SelectMoveTool();
    LumivexVect.SetCurrentLayer(index);
    UpdateEditState();
}

void Editor::UpdateCaption() {
    Window.setWindowTitle(AppTitle + " - " + FFileName);
}

void Editor::SetStatusText(StatusPanel panel, const QString& text) {
    StatusBar.Panels[static_cast<int>(panel)].SetText(text);
}

void Editor::ShowPosition(QPoint position) {
    SetStatusText(StatusPanel::Position, QString("%1:%2").arg(position.x()).arg(position.y()));
}

void Editor::ShowCanvasSize() {
    const QSize size = LumivexVect.GetLayer(0).GetSize();
    SetStatusText(StatusPanel::CanvasSize, QString("%1x%2").arg(size.width()).arg(size.height()));
}

// While a text is edited in place, the keys of Undo and of the clipboard belong to that text.
void Editor::UpdateEditState() {
    const bool area = LumivexVect.HasSelection();
    const bool layerOrObject = IsLayerCurrent() || HasSelectedObjects();
    const bool typing = LumivexVect.IsEditingText();

    Actions.Copy.setEnabled(layerOrObject && !typing);
    Actions.Cut.setEnabled(layerOrObject && !typing);
    Actions.Paste.setEnabled(!typing && clipboardOffersPaste_);
    Actions.CropSelection.setEnabled(area);
    Actions.CropToLayer.setEnabled(IsLayerCurrent());
    Actions.FitCanvas.setEnabled(!HasOnlyCanvas());
    Menus.mnPopupLayer->menuAction()->setEnabled(IsLayerCurrent());
    Tools.Button(tbFill).setEnabled(area);
    Tools.tbEffects->setEnabled(area || IsLayerCurrent());
    Tools.tbRotateLeft->setEnabled(layerOrObject);
    Tools.tbRotateRight->setEnabled(layerOrObject);
    SetFontControlsEnabled(HasSelectedObjects());
    UpdateLevelActions();
    UpdateUndoMenu();
}

void Editor::RefreshClipboardOffer() {
    clipboardOffersPaste_ = TLumivexProc::CanPasteFromClipboard() || ClipboardHasFormat(kObjectsClipboardFormat);
    UpdateEditState();
}

void Editor::UpdateUndoMenu() {
    Actions.Undo.setEnabled(LumivexProc.CanUndo() && !LumivexVect.IsEditingText());
}

void Editor::UpdateLevelActions() {
    const bool layerOrObject = IsLayerCurrent() || HasSelectedObjects();
    Actions.BringToTop.setEnabled(layerOrObject);
    Actions.SendToBack.setEnabled(layerOrObject);
}

void Editor::SetFontControlsEnabled(bool enabled) {
    for (QAction* control : Bars.tbarFont->actions()) control->setEnabled(enabled);
}

void Editor::Warn(const QString& text) {
    AskOwnerCentered(&Window, text, QMessageBox::Warning, QMessageBox::Ok);
}

void Editor::ReportSaveFailure(const QString& fileName, const QString& reason) {
    ShowMessage(&Window, WithReason("The file:" + fileName + "\ncould not be saved!", reason));
}

void Editor::ReportLoadFailure(const QString& fileName, const QString& reason) {
    ShowMessage(&Window, WithReason("The file:" + fileName + "\ncould not be loaded!", reason));
}

StatusStep::StatusStep(Editor& editor, const QString& text) : editor_(editor) {
    editor_.SetStatusText(StatusPanel::Step, text);
}

StatusStep::~StatusStep() {
    editor_.SetStatusText(StatusPanel::Step, kReady);
}

}  // namespace qm

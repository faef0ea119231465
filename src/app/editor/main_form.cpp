#include "app/editor/main_form.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "app/editor/dialogs/about_form.h"
#include "app/editor/dialogs/mail_to_form.h"
#include "app/editor/window/help_topics.h"
#include "app/editor/window/icons.h"
#include "app/product/product.h"
#include "app/settings/product_registry.h"
#include "components/skin/skin_menu.h"
#include "dialogs/file/common_dialog.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr QSize kDesignSize{1098, 659};

}  // namespace

TMainForm::TMainForm(SettingsController& settings) : settings_(settings) {
    setObjectName("MainForm");
    QGuiApplication::setWindowIcon(AppIcon());
    const QRect room = screen()->availableGeometry();
    resize(kDesignSize.boundedTo(room.size() * 0.9));
    move(room.center() - rect().center());

    BindFileCommands();
    BindEditCommands();
    BindLayerCommands();
    BindViewAndHelpCommands();
    ListenToView();
    ListenToObjects();
    capture_.FillEditorMenu(*editor_.Menus.mnCapture);
    capture_.GetAction(cmRepeat).setIcon(IconNamed("capture"));
    SetUpTray();
    TIECommonDialog::ApplicationHelp = [viewer = QPointer(&helpViewer_)](int context) {
        if (viewer) viewer->DisplayHelpByContext(context);
    };
    auto* skin = new TSkinMenu(this);
    skin->SetProperties({.GrayLevel = 30});
    skin->SetActive(true);
}

void TMainForm::InitializeEditor(const QStringList& arguments) {
    projects_.MRU.SetRegPath(GetProductKey() + "\\MRU");
    canvas_.NewFromStoredSize();
    tools_.SelectTool(tbSelect);
    if (const QFileInfo project(arguments.join(' ')); project.isFile()) projects_.OpenFile(project.absoluteFilePath());
}

GuiSettings TMainForm::GetGuiSettings() const {
    GuiSettings settings;
    properties_.Store(settings);
    settings.NewWidth = canvas_.NewScreenshotForm.edWidth->text();
    settings.NewHeight = canvas_.NewScreenshotForm.edHeight->text();
    settings.NewBackground = canvas_.NewScreenshotForm.pnlBackGroundColor->GetColor();
    settings.ExportFileTypeIndex = outputs_.SaveLumivexDialog.GetFilterIndex();
    return settings;
}

void TMainForm::SetGuiSettings(const GuiSettings& settings) {
    properties_.Restore(settings);
    canvas_.NewScreenshotForm.edWidth->setText(settings.NewWidth);
    canvas_.NewScreenshotForm.edHeight->setText(settings.NewHeight);
    canvas_.NewScreenshotForm.pnlBackGroundColor->SetColor(settings.NewBackground);
    outputs_.SaveLumivexDialog.SetFilterIndex(settings.ExportFileTypeIndex);
}

TMailToForm& TMainForm::GetMailToForm() {
    if (!mailToForm_) mailToForm_ = new TMailToForm(TSaveLumivexDialog::FixedFilter(), this);
    return *mailToForm_;
}

void TMainForm::AddCapture(const TIEBitmap& picture) {
    canvas_.PlacePicture(picture,
                         "The captured image is larger than the canvas.\nDo you want to extend the canvas "
                         "automatically to the size of the capture?");
    UpdateEditState();
}

void TMainForm::UpdateEditState() {
    editor_.UpdateEditState();
    editor_.ShowCanvasSize();
    properties_.ShowObjectProperties();
}

// A shortcut runs no menu's handler first, so the commands are enabled whenever their state may have changed.
TMainForm::Command TMainForm::ThenUpdate(Command command) {
    return [this, command = std::move(command)] {
        const ScopeExit update([this] { UpdateEditState(); });
        command();
    };
}

void TMainForm::Bind(QAction& action, Command command) {
    connect(&action, &QAction::triggered, this, ThenUpdate(std::move(command)));
}

void TMainForm::BindFileCommands() {
    EditorActions& actions = editor_.Actions;
    Bind(actions.New, [this] { canvas_.mnFileNewClick(); });
    Bind(actions.OpenProject, [this] { projects_.actFileOpenProjectExecute(); });
    Bind(actions.SaveProject, [this] { projects_.SaveProject(); });
    Bind(actions.SaveProjectAs, [this] { projects_.SaveProjectAs(); });
    Bind(actions.SavePictureAs, [this] { outputs_.mnFileSaveAsClick(); });
    Bind(actions.InsertPicture, [this] { projects_.mnInsertPictureClick(); });
    Bind(actions.Print, [this] { outputs_.actPrintExecute(); });
    Bind(actions.SendByEmail, [this] { share_.actSendByEmailExecute(GetMailToForm()); });
    Bind(actions.Upload, [this] { share_.actUploadToPBExecute(); });
    Bind(actions.Exit, [this] { Exit(); });
}

void TMainForm::BindEditCommands() {
    EditorActions& actions = editor_.Actions;
    Bind(actions.Undo, [this] { edit_.mnUndoObjectClick(); });
    Bind(actions.Cut, [this] { edit_.CutSelection(); });
    Bind(actions.Copy, [this] { edit_.CopySelection(); });
    Bind(actions.Paste, [this] { edit_.PasteClipboard(); });
    Bind(actions.CopyAsImage, [this] { outputs_.actCopyToClipboardAsImageExecute(); });
    Bind(actions.SelectAllObjects, [this] { edit_.actEditSelectAllObjectsExecute(); });
    Bind(actions.Deselect, [this] { editor_.DeselectAll(); });
    Bind(actions.InvertSelection, [this] { GetView().InvertSelection(); });
    Bind(actions.CropSelection, [this] { canvas_.CropSelection(); });
    Bind(actions.CropToLayer, [this] { canvas_.CropToCurrentLayer(); });
    Bind(actions.CanvasSettings, [this] { canvas_.mnCanvasSettingsClick(); });
    Bind(actions.FitCanvas, [this] { canvas_.FitCanvasToObjects(); });

    const auto refresh = [this] { editor_.RefreshClipboardOffer(); };
    connect(editor_.Menus.mnEdit, &QMenu::aboutToShow, &actions, refresh);
    connect(editor_.Menus.mnMainViewPopup, &QMenu::aboutToShow, &actions, refresh);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &actions, refresh);
}

void TMainForm::BindLayerCommands() {
    EditorActions& actions = editor_.Actions;
    Bind(actions.BringToTop, [this] { layers_.actLevelBringToTopExecute(); });
    Bind(actions.SendToBack, [this] { layers_.actLevelSendToBackExecute(); });
    Bind(actions.RestoreLayerSize, [this] { layers_.mnRestoreLayerSizeClick(); });
    Bind(actions.AddLayerShadow, [this] { layers_.ApplyEffect(Effect::DropShadow); });
    Bind(actions.SaveLayerAs, [this] { outputs_.mnLayerSaveAsClick(); });

    ToolPanel& panel = editor_.Tools;
    panel.tbRotateLeft->OnClick = ThenUpdate([this] { layers_.RotateSelection(90); });
    panel.tbRotateRight->OnClick = ThenUpdate([this] { layers_.RotateSelection(-90); });
    panel.tbEffects->OnClick = ThenUpdate([&] { layers_.ApplyEffect(panel.EffectsForm->GetEffect()); });
    panel.EffectsForm->OnChoose = panel.tbEffects->OnClick;
}

void TMainForm::BindViewAndHelpCommands() {
    EditorActions& actions = editor_.Actions;
    Bind(actions.ZoomIn, [this] { zoom_.mnZoomInClick(); });
    Bind(actions.ZoomOut, [this] { zoom_.mnZoomOutClick(); });
    Bind(actions.ActualPixels, [this] { zoom_.mnZoomActualPixelsClick(); });
    Bind(actions.FitAll, [this] { zoom_.mnZoomFitClick(); });
    Bind(actions.ApplicationSettings, [this] { settings_.ShowDialog(*this); });
    Bind(actions.Help, [this] { helpViewer_.DisplayHelpByContext(kEditorHelp); });
    Bind(actions.GoToHomepage, OpenAboutPage);
    Bind(actions.TellAFriend, OpenTellAFriendMail);
    Bind(actions.Support, OpenSupportPage);
    Bind(actions.About, [this] { actHelpAboutExecute(); });
}

void TMainForm::ListenToView() {
    TLumivexVect& view = GetView();
    view.OnMouseDown = [this](const PointerEvent& event) { tools_.LumivexVectMouseDown(event); };
    view.OnMouseMove = [this](const PointerEvent& event) { LumivexVectMouseMove(event.Pos); };
    // The view has yet to finish the gesture when it fires this.
    view.OnMouseUp = [this](const PointerEvent&) { QTimer::singleShot(0, this, &TMainForm::UpdateEditState); };
    view.OnKeyDown = [this](QKeyEvent& event) { edit_.LumivexVectKeyDown(event); };
    view.OnKeyUp = [this](QKeyEvent& event) {
        edit_.LumivexVectKeyUp(event);
        if (event.isAccepted()) UpdateEditState();
    };
    view.OnImageChange = [this] { editor_.MarkModified(Redraw::None); };
    view.OnLayerNotify = [this](int, TIELayerEvent event) {
        if (event == ielMoved || event == ielResized || event == ielRotated) editor_.MarkModified(Redraw::None);
        if (event == ielSelected) UpdateEditState();
    };
    view.SetOnSaveUndo([this](TIEUndoSource) { editor_.UpdateUndoMenu(); });
}

void TMainForm::ListenToObjects() {
    TLumivexVect& view = GetView();
    view.OnNewObject = [this](int hobj) { tools_.LumivexVectNewObject(hobj); };
    view.OnSelectObject = [this] {
        UpdateEditState();
        properties_.ShowObjectFont();
    };
    view.OnVectorialChanged = [this] { editor_.MarkModified(Redraw::None); };
    view.OnActivateTextEdit = [this, &view] {
        if (view.GetObjText(view.GetEditedText()) == kBalloonPrompt) view.SelectEditedText();
        editor_.UpdateEditState();
    };
    view.OnDeactivateTextEdit = [this] { editor_.UpdateEditState(); };
    view.OnBeforeDrawObject = [&view](int hobj, TBitmap& destination, const TRect& corners, bool, bool&) {
        TCanvas canvas(destination);
        DrawBalloon(view.Objects()[hobj], canvas, corners);
    };
}

void TMainForm::SetUpTray() {
    capture_.FillTrayMenu(*editor_.Menus.mnTrayCapture);
    trayIcon_.SetIcon(QGuiApplication::windowIcon());
    trayIcon_.SetHint(AppTitle);
    trayIcon_.SetPopupMenu(editor_.Menus.mnTrayPopup);
    trayIcon_.MinimizeToTray = true;
    trayIcon_.OnClick = trayIcon_.OnDblClick = [this] { trayIcon_.ShowMainForm(); };
    Bind(editor_.Actions.ShowEditor, trayIcon_.OnClick);
    Bind(editor_.Actions.TraySettings, [this] { settings_.ShowDialog(*this); });
}

void TMainForm::LumivexVectMouseMove(QPoint client) {
    const QSize canvas = editor_.Canvas().GetSize();
    editor_.ShowPosition({std::clamp(GetView().ScreenToBitmapX(client.x()), 0, canvas.width()),
                          std::clamp(GetView().ScreenToBitmapY(client.y()), 0, canvas.height())});
}

// The tray's menu stays within reach while the box is open.
void TMainForm::actHelpAboutExecute() {
    if (aboutIsShown_) return;
    const ScopedValue shown(aboutIsShown_, true);
    TAboutForm(isVisible() ? this : nullptr).exec();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    GetView().setFocus();
}

void TMainForm::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // Asking the clipboard loads Qt's image plug-ins, which the first picture of the window need not wait for.
    if (std::exchange(firstPaint_, false)) QTimer::singleShot(0, this, [this] { editor_.RefreshClipboardOffer(); });
}

void TMainForm::closeEvent(QCloseEvent* event) {
    event->setAccepted(Exit());
}

// Work that is about to be lost is shown first, also when the command comes from the tray.
bool TMainForm::Exit() {
    if (editor_.IsModified() && !isVisible()) trayIcon_.ShowMainForm();
    if (!projects_.ConfirmClosing()) return false;
    share_.CancelUpload();
    QCoreApplication::exit();
    return true;
}

}  // namespace qm

#include "app/editor/commands/project_commands.h"

#include <QFileDialog>

#include "app/windows/message_boxes.h"
#include "imageio/lumivex_io.h"

namespace qm {
namespace {

constexpr char kProjectFilter[] = "Quillomark (*.qmk);;All Files (*.*)";
constexpr char kPictureFilter[] =
    "All graphics|*.tif;*.tiff;*.jpg;*.jpeg;*.jpe;*.pcx;*.bmp;*.dib;*.rle;*.ico;*.cur;*.png;*.wmf;*.emf;*.tga;*.targa;"
    "*.vda;*.icb;*.vst;*.pix;*.pxm;*.ppm;*.pgm;*.pbm;*.avi|TIFF Bitmap (TIF;TIFF)|*.tif;*.tiff|"
    "JPEG Bitmap (JPG;JPEG;JPE)|*.jpg;*.jpeg;*.jpe|PaintBrush (PCX)|*.pcx|"
    "Windows Bitmap (BMP;DIB;RLE)|*.bmp;*.dib;*.rle|Windows Icon (ICO)|*.ico|Windows Cursor (CUR)|*.cur|"
    "Portable Network Graphics (PNG)|*.png|Windows Metafile (WMF)|*.wmf|Enhanced Windows Metafile (EMF)|*.emf|"
    "Targa Bitmap (TGA;TARGA;VDA;ICB;VST;PIX)|*.tga;*.targa;*.vda;*.icb;*.vst;*.pix|"
    "Portable Pixmap, GreyMap, BitMap (PXM;PPM;PGM;PBM)|*.pxm;*.ppm;*.pgm;*.pbm|Video for Windows (AVI)|*.avi";

// Empty when the dialog is cancelled.
QString ChooseProject(QWidget& owner, QFileDialog::AcceptMode mode, const QString& proposal = {}) {
    const bool saving = mode == QFileDialog::AcceptSave;
    QFileDialog dialog(&owner, saving ? "Save Project" : "Open Project", {}, kProjectFilter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (saving) dialog.setDefaultSuffix("qmk");
    dialog.selectFile(proposal);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// Of a project operation only the outcome is told, whatever has gone wrong.
// An operation that throws tells `reason` why it failed.
bool Succeeds(const std::function<bool()>& operation, QString& reason) {
    const WaitCursor busy;
    try {
        return operation();
    } catch (const std::exception&) {
        reason = CurrentFailure();
        return false;
    }
}

// A project does not say what colour its canvas was made with. Its last pixel is the best witness.
TColor CornerColor(const TIEBitmap& canvas) {
    return canvas.IsEmpty() ? clWhite : ToColor(canvas.GetPixelRGB(canvas.GetWidth() - 1, canvas.GetHeight() - 1));
}

}  // namespace

ProjectCommands::ProjectCommands(Editor& editor, CanvasCommands& canvas, OutputCommands& outputs)
    : OpenLumivexDialog(&editor.Window),
      editor_(editor),
      view_(editor.LumivexVect),
      canvas_(canvas),
      outputs_(outputs) {
    OpenLumivexDialog.Title = "Open Image";
    OpenLumivexDialog.Filter = kPictureFilter;

    MRU.SetMaxFiles(TMostRecentFiles::kMostFiles);
    MRU.SetShowFullPath(true);
    MRU.SetOwnerMenuItem(editor.Menus.mnReopen);
    MRU.SetOwnerMenu(editor.Menus.mnMRU);
    MRU.OnMenuClick = [this](const QString& fileName) { OpenInPlaceOfDocument(fileName); };
    MRU.OnFileNotExist = [this](const QString& fileName) {
        editor_.Warn("The file:" + fileName + "\n\rDoes not exist!");
    };
}

bool ProjectCommands::SaveProject() {
    return editor_.GetFileName() == kUntitled ? SaveProjectAs() : WriteProject(editor_.GetFileName());
}

bool ProjectCommands::SaveProjectAs() {
    const QString fileName = ChooseProject(editor_.Window, QFileDialog::AcceptSave, editor_.GetFileName());
    return !fileName.isEmpty() && SaveProjectTo(fileName);
}

bool ProjectCommands::SaveProjectTo(const QString& fileName) {
    editor_.DeselectAll();
    if (!WriteProject(fileName)) return false;
    MRU.AddRecentFile(fileName);
    return true;
}

bool ProjectCommands::WriteProject(const QString& fileName) {
    const StatusStep step(editor_, "Saving file: " + fileName);
    view_.DeactivateTextEdit();  // what is being typed reaches its object only now
    QString reason;
    const bool saved = Succeeds(
        [&] {
            view_.SaveProjectToFile(fileName);
            return true;
        },
        reason);
    if (saved) {
        editor_.MarkSaved(fileName);
    } else {
        editor_.ReportSaveFailure(fileName, reason);
    }
    return saved;
}

bool ProjectCommands::ConfirmClosing() {
    view_.DeactivateTextEdit();
    if (!editor_.IsModified()) return true;
    const auto answer =
        AskOwnerCentered(&editor_.Window, "The project may include unsaved changes.\n\rDo you want to save it?",
                         QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return answer == QMessageBox::No || (answer == QMessageBox::Yes && SaveProject());
}

void ProjectCommands::actFileOpenProjectExecute() {
    const QString fileName = ChooseProject(editor_.Window, QFileDialog::AcceptOpen);
    if (!fileName.isEmpty()) OpenInPlaceOfDocument(fileName);
}

void ProjectCommands::OpenInPlaceOfDocument(const QString& fileName) {
    if (ConfirmClosing()) OpenFile(fileName);
}

bool ProjectCommands::OpenFile(const QString& fileName) {
    const StatusStep step(editor_, "Loading file: " + fileName);
    // A stream that does not begin as a project's fails without throwing.
    QString reason = "The file is not a project";
    if (!Succeeds([&] { return view_.LoadProjectFromFile(fileName); }, reason)) {
        editor_.ReportLoadFailure(fileName, reason);
        return false;
    }
    for (const int hobj : view_.Objects().DrawOrder()) {
        if (view_.GetObjKind(hobj) == iokMemo) view_.SetObjMemoHasBitmap(hobj, false);
    }
    editor_.SetCanvasColor(CornerColor(editor_.Canvas()));
    editor_.DocumentReplaced(fileName);
    outputs_.SaveLumivexDialog.SetFileName({});
    MRU.AddRecentFile(fileName);
    return true;
}

void ProjectCommands::mnInsertPictureClick() {
    if (OpenLumivexDialog.Execute()) InsertPictureFile(OpenLumivexDialog.GetFileName());
}

// The file is read before the document is touched, and not by the view's I/O component, whose parameters are the
// user's options for saving.
void ProjectCommands::InsertPictureFile(const QString& fileName) {
    TIEBitmap picture;
    TLumivexIO io(picture);
    // A picture over the limits is refused by an exception, which is no damage of the file.
    QString reason;
    const auto load = [&] {
        io.LoadFromFileDetect(fileName);
        return !io.Aborting && !picture.IsEmpty();
    };
    if (!Succeeds(load, reason)) {
        return editor_.ReportLoadFailure(fileName, reason.isEmpty() ? io.FailureReason() : reason);
    }
    canvas_.PlacePicture(picture,
                         "The inserted image is larger than the canvas.\nDo you want to extend the canvas "
                         "automatically to the size of the image?");
}

}  // namespace qm

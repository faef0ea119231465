#include <QFileInfo>

#include "app/editor/commands/output_commands.h"
#include "imageio/lumivex_io.h"
#include "platform/scoped.h"

namespace qm {
namespace {

QString WithoutExtension(const QString& fileName) {
    const QString extension = QFileInfo(fileName).suffix();
    return extension.isEmpty() ? fileName : fileName.chopped(extension.size() + 1);
}

// One writer serves the three portable formats, and goes by the depth and by the colours that the picture has, so a
// bitmap or a greymap is made of it here.
void FitToExtension(TLumivexIO& io, const QString& fileName) {
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension != "pbm" && extension != "pgm" && extension != "ppm") return;
    io.Params.BitsPerSample = extension == "pbm" ? 1 : 8;
    io.Params.SamplesPerPixel = extension == "ppm" ? 3 : 1;
    if (extension != "ppm") io.GetIEBitmap()->SetPixelFormat(extension == "pbm" ? ie1g : ie8g);
}

}  // namespace

OutputCommands::OutputCommands(Editor& editor, CanvasCommands& canvas, const Settings& settings)
    : SaveLumivexDialog(&editor.Window),
      editor_(editor),
      view_(editor.LumivexVect),
      canvas_(canvas),
      settings_(settings) {
    SaveLumivexDialog.Title = "Save Picture As";
    SaveLumivexDialog.DefaultExt = ".jpg";
    // The registry would add the formats of layers and objects, which a flat picture cannot be saved in.
    SaveLumivexDialog.AutoSetFilter = false;
    SaveLumivexDialog.SetFilterIndex(3);
    SaveLumivexDialog.Options = {ofOverwritePrompt, ofHideReadOnly};
    SaveLumivexDialog.SetAttachedLumivexIO(&view_.GetIO());
}

bool OutputCommands::SaveComposedPicture(const QString& fileName) {
    return Save(ComposeWithoutSelection()->GetIO(), fileName);
}

// A writer may change the parameters that it is given, so the user's own are never handed to one.
bool OutputCommands::Save(TLumivexIO& io, const QString& fileName) {
    io.Params.Assign(view_.GetIO().Params);
    SetScreenResolution(io.Params);
    FitToExtension(io, fileName);
    {
        const WaitCursor busy;
        io.SaveToFile(fileName);
    }
    if (io.Aborting) editor_.ReportSaveFailure(fileName, io.FailureReason());
    return !io.Aborting;
}

bool OutputCommands::ChooseFileName() {
    if (SaveLumivexDialog.GetFileName().isEmpty())
        SaveLumivexDialog.SetFileName(WithoutExtension(editor_.GetFileName()));
    return SaveLumivexDialog.Execute();
}

void OutputCommands::mnFileSaveAsClick() {
    if (ChooseFileName()) SavePicture(SaveLumivexDialog.GetFileName());
}

void OutputCommands::SavePicture(const QString& fileName) {
    const StatusStep step(editor_, "Saving file: " + fileName);
    if (settings_.FitBeforeSave) canvas_.FitCanvasToObjects();
    SaveComposedPicture(fileName);
}

void OutputCommands::mnLayerSaveAsClick() {
    if (!editor_.IsLayerCurrent()) return editor_.Warn("Please select a layer first");
    if (!ChooseFileName()) return;
    const QString fileName = SaveLumivexDialog.GetFileName();
    const StatusStep step(editor_, "Saving file: " + fileName);
    TIEBitmap picture = *view_.GetIEBitmap();
    TLumivexIO io(picture);
    Save(io, fileName);
}

}  // namespace qm

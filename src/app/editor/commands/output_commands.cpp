#include "app/editor/commands/output_commands.h"

#include "imageio/io_dialogs.h"
#include "imageio/lumivex_io.h"
#include "platform/clipboard.h"
#include "platform/desktop/desktop.h"
#include "platform/errors.h"
#include "platform/scoped.h"

namespace qm {
namespace {

void SetLayersCropped(TLumivexView& view, bool cropped) {
    for (int index = 1; index < view.GetLayerCount(); ++index) view.GetLayer(index).Cropped = cropped;
}

}  // namespace

void OutputCommands::SetScreenResolution(TIOParamsVals& params) {
    Desktop* desktop = Desktop::Get();
    params.SetDpi(desktop ? desktop->GetDpi().height() : TFont::kPixelsPerInch);
}

void OutputCommands::ComposeOutputImage(TLumivexVect& target) {
    const WaitCursor busy;
    SetLayersCropped(view_, true);
    const ScopeExit uncrop([&] { SetLayersCropped(view_, false); });
    view_.DrawLayersTo(*target.GetIEBitmap());
    target.RemoveAlphaChannel(/*merge=*/true);
    SetScreenResolution(target.GetIO().Params);
}

std::unique_ptr<TLumivexVect> OutputCommands::ComposeWithoutSelection() {
    auto target = std::make_unique<TLumivexVect>();
    editor_.DeselectAll();
    ComposeOutputImage(*target);
    return target;
}

void OutputCommands::actCopyToClipboardAsImageExecute() {
    const StatusStep step(editor_, "Copying image to clipboard");
    const auto target = ComposeWithoutSelection();
    if (!SetClipboardPicture(target->GetIEBitmap()->GetTBitmap().GetImage().copy())) {
        throw Exception("Cannot open the clipboard");
    }
}

void OutputCommands::actPrintExecute() {
    const QString fileName = editor_.GetFileName();
    const StatusStep step(editor_, "Printing file: " + fileName);
    const auto target = ComposeWithoutSelection();
    target->GetIO().ShowPrintPreview(PrintDialogKind::Compact, fileName, /*printAnnotations=*/true,
                                     "Printing file:" + fileName);
}

}  // namespace qm

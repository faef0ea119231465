#include "dialogs/file/save_dialog.h"

#include <QPushButton>
#include <deque>

#include "dialogs/file/file_chooser.h"
#include "dialogs/file/preview_panel.h"
#include "dialogs/thumbnails/lumivex_mio.h"
#include "dialogs/thumbnails/lumivex_mview.h"
#include "imagecore/streams/file_names.h"
#include "imageview/view/lumivex_view.h"
#include "platform/errors.h"

namespace qm {

QString TSaveLumivexDialog::FixedFilter() {
    const TIEFileFormatInfo* gif = FindFormatById(kFormatGif);
    return QString("JPEG Bitmap (JPG)|*.jpg") + (gif && gif->WriteFunction ? "|CompuServe Bitmap (GIF)|*.gif" : "") +
           "|TIFF Bitmap (TIF)|*.tif"
           "|PaintBrush (PCX)|*.pcx"
           "|Portable Network Graphics (PNG)|*.png"
           "|Windows Bitmap (BMP)|*.bmp"
           "|OS/2 Bitmap (BMP)|*.bmp"
           "|Targa Bitmap (TGA)|*.tga"
           "|Portable PixMap (PXM)|*.pxm"
           "|Portable PixMap (PPM)|*.ppm"
           "|Portable GreyMap (PGM)|*.pgm"
           "|Portable Bitmap (PBM)|*.pbm"
           "|JPEG2000 (JP2)|*.jp2"
           "|JPEG2000 Code Stream (J2K)|*.j2k"
           "|Multipage PCX (DCX)|*.dcx";
}

namespace {

// Null when the attachment is of another kind.
template <typename Component>
Component* As(const TSaveLumivexDialog::Attachment& attachment) {
    return std::holds_alternative<Component*>(attachment) ? std::get<Component*>(attachment) : nullptr;
}

}  // namespace

TSaveLumivexDialog::TSaveLumivexDialog(QWidget* owner) : TOpenLumivexDialog(owner) {
    Filter = FixedFilter();
}

void TSaveLumivexDialog::SetAttachedLumivexIO(TLumivexIO* io) {
    if (!io) return;
    attached_ = io;
    attachedIsAlive_ = [lifetime = io->GetLifetime()] { return !lifetime.expired(); };
    MsgLanguage = io->MsgLanguage;
}

void TSaveLumivexDialog::SetAttachedLumivexIO(TLumivexMIO* io) {
    if (!io) return;
    Attach(io, *io);
    MsgLanguage = io->MsgLanguage;
}

void TSaveLumivexDialog::SetAttachedLumivexIO(TLumivexView* view) {
    if (view) Attach(view, *view);
}

void TSaveLumivexDialog::SetAttachedLumivexIO(TLumivexMView* view) {
    if (view) Attach(view, *view);
}

void TSaveLumivexDialog::Attach(Attachment component, const QObject& lifetime) {
    attached_ = component;
    attachedIsAlive_ = [watched = QPointer(&lifetime)] { return !watched.isNull(); };
}

TSaveLumivexDialog::Attachment TSaveLumivexDialog::GetAttachedLumivexIO() const {
    return attachedIsAlive_ && attachedIsAlive_() ? attached_ : Attachment();
}

TLumivexIO* TSaveLumivexDialog::SingleImageIO() const {
    auto* view = As<TLumivexView>(GetAttachedLumivexIO());
    return view ? &view->GetIO() : As<TLumivexIO>(GetAttachedLumivexIO());
}

TLumivexMIO* TSaveLumivexDialog::MultiImageIO() const {
    auto* view = As<TLumivexMView>(GetAttachedLumivexIO());
    return view ? &view->GetMIO() : As<TLumivexMIO>(GetAttachedLumivexIO());
}

std::vector<TIOParamsVals*> TSaveLumivexDialog::AttachedParams() const {
    if (TLumivexIO* io = SingleImageIO()) return {&io->Params};
    std::vector<TIOParamsVals*> sets;
    if (const TLumivexMIO* io = MultiImageIO()) {
        for (int index = 0; index < io->ParamsCount(); ++index) sets.push_back(io->Params(index));
    }
    return sets;
}

bool TSaveLumivexDialog::Execute() {
    if (std::holds_alternative<std::monostate>(GetAttachedLumivexIO())) {
        throw EInOutError("Cannot execute TSaveLumivexDialog with AttachedLumivexIO empty.");
    }
    Fire(OnCreateCustomControls);
    bool confirmed = false;
    try {
        confirmed = RunUndoingOnCancel();
    } catch (...) {
        Fire(OnDestroyCustomControls);
        throw;
    }
    Fire(OnDestroyCustomControls);
    return confirmed;
}

bool TSaveLumivexDialog::RunUndoingOnCancel() {
    std::deque<TIOParamsVals> backup;
    for (const TIOParamsVals* params : AttachedParams()) backup.emplace_back().Assign(*params);
    if (backup.empty()) return false;

    const bool confirmed = RunDialog(FileAccess::Save);
    if (!GetFileName().isEmpty() && IEExtractFileExt(GetFileName()).isEmpty()) {
        SetFileName(GetFileName() + FirstPatternExtension(GetCurrentPattern()));
    }
    if (confirmed) {
        UpdateOptionsButton();
    } else {
        const std::vector<TIOParamsVals*> sets = AttachedParams();
        for (std::size_t index = 0; index < std::min(sets.size(), backup.size()); ++index)
            sets[index]->Assign(backup[index]);
    }
    return confirmed;
}

void TSaveLumivexDialog::DoShow() {
    QPushButton& button = GetPanel()->AdvancedButton();
    button.setVisible(ExOptions.Has(sdShowAdvanced));
    QObject::connect(&button, &QPushButton::clicked, [this] { ReportingErrors([this] { OptionsClick(); }); });
    UpdateOptionsButton();
    TOpenLumivexDialog::DoShow();
}

// Typing changes the selection too, so the button keeps step with the name.
void TSaveLumivexDialog::DoSelectionChange() {
    UpdateOptionsButton();
    TOpenLumivexDialog::DoSelectionChange();
}

void TSaveLumivexDialog::DoTypeChange() {
    SyncFileNameExtension();
    UpdateOptionsButton();
    TOpenLumivexDialog::DoTypeChange();
}

void TSaveLumivexDialog::SyncFileNameExtension() {
    const QString name = GetFileSpec();
    const QString extension = FirstPatternExtension(GetCurrentPattern());
    if (IEExtractFileNameW(name).isEmpty() || extension.isEmpty()) return;
    GetChooser()->SetFileSpec(name.chopped(IEExtractFileExt(name).size()) + extension);
}

TSaveLumivexDialog::SaveFormat TSaveLumivexDialog::FormatForSave() const {
    // While no name is typed, the dialog's file is a folder, whose name says nothing.
    const bool namesFolder = GetChooser() && QFileInfo(GetFileName()).isDir();
    QString extension = namesFolder ? QString() : IEExtractFileExt(GetFileName());
    if (extension.isEmpty()) extension = GetChooser() ? GetChooser()->GetDefaultExtension() : DefaultExt;
    const TIEFileFormatInfo* format = FindFormatByExtension(extension);
    if (!format) format = FindFormatByExtension(IEExtractFileExt(GetCurrentPattern()));
    return format ? SaveFormat{format->FileType, format->DialogPage} : SaveFormat{};
}

void TSaveLumivexDialog::UpdateOptionsButton() {
    const SaveFormat format = FormatForSave();
    if (auto* io = As<TLumivexIO>(GetAttachedLumivexIO())) io->Params.FileType = format.Id;
    if (GetPanel()) GetPanel()->AdvancedButton().setEnabled(!format.Pages.IsEmpty());
}

void TSaveLumivexDialog::OptionsClick() {
    const SaveFormat format = FormatForSave();
    if (format.Pages.IsEmpty()) return;
    if (TLumivexIO* io = SingleImageIO()) {
        io->Params.FileType = format.Id;
        io->DoPreviews(format.Pages);
    } else if (TLumivexMIO* multi = MultiImageIO()) {
        multi->DoPreviews(TLumivexMIO::kAllImages, format.Pages);
    }
}

}  // namespace qm

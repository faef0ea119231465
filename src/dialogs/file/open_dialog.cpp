#include "dialogs/file/open_dialog.h"

#include <QCheckBox>

#include "dialogs/file/file_chooser.h"
#include "dialogs/file/preview_panel.h"
#include "imagecore/streams/file_names.h"
#include "imageview/view/view_events.h"
#include "platform/scoped.h"

namespace qm {

TOpenLumivexDialog::TOpenLumivexDialog(QWidget* owner)
    : TIECommonDialog(owner), Filter(BuildFilter(FileAccess::Open, MsgLanguage)) {}

bool TOpenLumivexDialog::Execute() {
    Fire(OnCreateCustomControls);
    const bool confirmed = RunDialog(FileAccess::Open);
    Fire(OnDestroyCustomControls);
    return confirmed;
}

QString TOpenLumivexDialog::GetFileName() const {
    return chooser_ ? chooser_->GetFiles().value(0) : fileName_;
}

QString TOpenLumivexDialog::GetFileSpec() const {
    return chooser_ ? chooser_->GetFileSpec() : fileName_;
}

int TOpenLumivexDialog::GetFilterIndex() const {
    return chooser_ ? chooser_->GetFilterIndex() : filterIndex_;
}

TRect TOpenLumivexDialog::GetStaticRect() const {
    return chooser_ ? chooser_->GetStaticRect() : TRect{};
}

void TOpenLumivexDialog::SetInitialDir(const QString& folder) {
    initialDir_ = folder.endsWith('/') && folder != "/" ? folder.chopped(1) : folder;
}

bool TOpenLumivexDialog::RunDialog(FileAccess access) {
    files_.clear();
    if (AutoSetFilter) Filter = BuildFilter(access, MsgLanguage);
    if (filterIndex_ == 0) filterIndex_ = FindFilterIndex(Filter, fileName_);
    const bool nameGivesExtension = DefaultExt.isEmpty() && Options.Has(ofOldStyleDialog);

    FileChooser chooser(GetOwnerWindow(), {.Access = access,
                                           .Title = Title,
                                           .Filter = Filter,
                                           .FilterIndex = filterIndex_,
                                           .FileName = fileName_,
                                           .InitialDir = initialDir_,
                                           .DefaultExt = nameGivesExtension ? IEExtractFileExt(fileName_) : DefaultExt,
                                           .Options = Options,
                                           .ShowPlacesBar = ShowPlacesBar});
    PreviewPanel panel(chooser, *this, Messages{MsgLanguage});
    const ScopedValue chooserInUse(chooser_, &chooser);
    const ScopedValue panelInUse(panel_, &panel);
    currentPattern_ = chooser.GetPattern();
    ListenToWindow();

    const bool confirmed = RunPlatformDialog(chooser);
    if (confirmed) TakeResults();
    return confirmed;
}

void TOpenLumivexDialog::ListenToWindow() {
    const auto guarded = [this](const std::function<void()>& reaction) {
        return [=, this] { ReportingErrors(reaction); };
    };
    chooser_->OnFolderChange = guarded([this] { DoFolderChange(); });
    chooser_->OnSelectionChange = guarded([this] { DoSelectionChange(); });
    chooser_->OnHelp = guarded([this] { ShowHelp(); });
    chooser_->OnTypeChange = guarded([this] {
        currentPattern_ = chooser_->GetPattern();
        DoTypeChange();
    });
    chooser_->OnFileOk = [this](const QStringList& files) {
        const ScopedValue offered(files_, files);
        bool canClose = false;
        ReportingErrors([&] { canClose = DoCanClose(); });
        return canClose;
    };
    panel_->OnPreviewWanted = chooser_->OnSelectionChange;
}

void TOpenLumivexDialog::TakeResults() {
    files_ = chooser_->GetChosenFiles();
    fileName_ = files_.first();
    filterIndex_ = chooser_->GetFilterIndex();
    const QString expected = chooser_->GetDefaultExtension().toLower();
    Options.Set(ofExtensionDifferent, !expected.isEmpty() && IEExtractFileExt(fileName_) != expected);
    Options.Set(ofReadOnly, chooser_->IsReadOnlyTicked());
}

void TOpenLumivexDialog::DoShow() {
    panel_->PreviewCheck().setChecked(previewIsTicked_);
    panel_->PreviewCheck().setVisible(HasPreview());
    if (HasPreview()) chooser_->AddSidePanel(panel_->PicturePanel());
    if (ExtendedDialog) {
        chooser_->AddBottomPanel(panel_->InfoPanel());
    } else {
        panel_->HideDetails();
    }
    TIECommonDialog::DoShow();
}

void TOpenLumivexDialog::DoClose() {
    previewIsTicked_ = panel_->PreviewCheck().isChecked();
    TIECommonDialog::DoClose();
}

bool TOpenLumivexDialog::DoCanClose() {
    bool canClose = true;
    Fire(OnCanClose, canClose);
    return canClose;
}

void TOpenLumivexDialog::DoFolderChange() {
    Fire(OnFolderChange);
}

void TOpenLumivexDialog::DoTypeChange() {
    Fire(OnTypeChange);
}

void TOpenLumivexDialog::DoSelectionChange() {
    if (changingSelection_) return;
    const ScopedValue changing(changingSelection_, true);
    if (HasPreview()) panel_->ShowFile(GetFileName());
    Fire(OnSelectionChange);
}

}  // namespace qm

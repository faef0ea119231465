// How the preview panel shows a file.
#include "dialogs/file/preview_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QToolButton>

#include "dialogs/controls/wait_cursor.h"
#include "dialogs/file/file_description.h"
#include "dialogs/thumbnails/lumivex_mio.h"
#include "dialogs/thumbnails/lumivex_mview.h"
#include "dialogs/thumbnails/wrong_image.h"
#include "imagecore/streams/file_names.h"
#include "imageio/registry/built_in_formats.h"
#include "imageio/registry/format_detection.h"
#include "imageview/vector/lumivex_vect.h"
#include "platform/scoped.h"

namespace qm {
namespace {

bool HasVideoExtension(const QString& fileName) {
    return QStringList{"mpg", "mpeg", "wmv", "avi"}.contains(IEExtractFileExt(fileName, false));
}

int PictureCount(const QString& fileName, TIEFileFormatId format) {
    const BuiltInFormat* builtIn = FindBuiltInFormat(format);
    return builtIn && builtIn->CountFrames ? builtIn->CountFrames(fileName) : 1;
}

bool HasFrames(const QString& fileName, TIEFileFormatId format) {
    if (format == kFormatAvi || format == kFormatDcx || HasVideoExtension(fileName)) return true;
    if (format == kFormatIco) return false;  // its pictures are sizes of one
    const TIEFileFormatInfo* info = FindFormatById(format);
    return info && info->ReadFunction && PictureCount(fileName, format) > 1;
}

bool IsAnimation(const QString& fileName) {
    return QStringList{".avi", ".gif"}.contains(IEExtractFileExt(fileName));
}

// The reader may deliver as little as fills the viewer.
void AskForQuickLook(TIOParamsVals& params, QSize size) {
    params.Width = size.width();
    params.Height = size.height();
    params.JPEGScale = TIEJpegScale::FitSize;
    params.RAWHalfSize = true;
    params.SetGetExifThumbnail(true);
    params.SetRawGetExifThumbnail(true);
}

}  // namespace

void PreviewPanel::Clear() {
    playButton_->setChecked(false);
    strip_->Clear();
    preview_->RemoveAllObjects();
    preview_->ClearLayers();
    preview_->Blank();
    preview_->AutoFit = false;
    preview_->SetZoom(100);
    ShowViewer(*preview_);
    ShowInfo(nullptr);
    zoomCombo_->setEnabled(false);
    playButton_->setEnabled(false);
    previewButton_->setEnabled(false);
}

void PreviewPanel::ShowFile(const QString& fileName) {
    Clear();
    if (!QFileInfo(fileName).isFile()) return;  // a pipe or a device could keep us waiting for ever
    fileName_ = fileName;
    fileSize_ = IEFileSize(fileName);
    try {
        if (!previewCheck_->isChecked()) return ReadParamsOnly();
        if (LoadPreview()) return;
    } catch (const std::exception&) {
        // Merely selecting a bad file deserves no message.
    }
    Clear();
    if (previewCheck_->isChecked()) ShowWrongImage();
}

bool PreviewPanel::LoadPreview() {
    const WaitCursor busy;
    progressBar_->setValue(0);
    progressBar_->show();
    picturePanel_->layout()->activate();
    const ScopeExit finish([this] { progressBar_->hide(); });
    const TIEFileFormatId format = DetectFileFormat(fileName_, false);
    return settings_.ShowAllFrames && HasFrames(fileName_, format) ? LoadStrip() : LoadSingleImage(format);
}

bool PreviewPanel::LoadSingleImage(TIEFileFormatId format) {
    TLumivexIO& io = preview_->GetIO();
    AskForQuickLook(io.Params, preview_->size() * preview_->devicePixelRatioF());
    io.AutoAdjustDPI = settings_.AutoAdjustDPI;
    io.FilteredAdjustDPI = settings_.FilteredAdjustDPI;
    if (settings_.OnPreviewFile) {
        Fire(settings_.OnPreviewFile, *preview_, fileName_, false);
    } else {
        io.LoadFromFileDetect(fileName_);
        if (io.Aborting) return false;
    }
    frameCount_ = format == kFormatAvi ? io.Params.AVIFrameCount : PictureCount(fileName_, format);
    ShowInfo(&io.Params);
    zoomCombo_->setEnabled(true);
    previewButton_->setEnabled(true);
    ApplyZoomChoice();
    return true;
}

bool PreviewPanel::LoadStrip() {
    FitThumbnailsToStrip();
    ShowViewer(*strip_);
    TLumivexMIO& io = strip_->GetMIO();
    io.AutoAdjustDPI = settings_.AutoAdjustDPI;
    io.FilteredAdjustDPI = settings_.FilteredAdjustDPI;
    if (settings_.OnPreviewFile) {
        Fire(settings_.OnPreviewFile, *strip_, fileName_, false);
    } else {
        strip_->LoadFramesOfFile(fileName_);
        if (strip_->ImageCount() == 0) return false;
    }
    frameCount_ = io.ParamsCount();
    strip_->MoveSelection(SelectionMove::Home);
    ShowFrameInfo(0);
    playButton_->setEnabled(true);
    previewButton_->setEnabled(true);
    playButton_->setChecked(settings_.GetAlwaysAnimate() && IsAnimation(fileName_));
    return true;
}

void PreviewPanel::ReadParamsOnly() {
    TLumivexIO& io = preview_->GetIO();
    if (settings_.OnPreviewFile) {
        Fire(settings_.OnPreviewFile, *preview_, fileName_, true);
    } else {
        io.ReadParamsFromFile(fileName_);
    }
    frameCount_ = 1;
    if (io.Params.FileType != kFormatUnknown) ShowInfo(&io.Params);
}

void PreviewPanel::ShowWrongImage() {
    const QSize room = (preview_->size() - 2 * kEdgeSize) * preview_->devicePixelRatioF();
    preview_->GetIEBitmap()->Assign(ErrorPicture(room));
    preview_->Update();
}

void PreviewPanel::ShowViewer(QWidget& viewer) {
    preview_->setVisible(&viewer == preview_);
    strip_->setVisible(&viewer == strip_);
}

// The load keeps the event loop from running.
void PreviewPanel::ShowProgress(int percent) {
    progressBar_->setValue(percent);
    progressBar_->repaint();
}

void PreviewPanel::ShowInfo(const TIOParamsVals* params) {
    const FileDescription file = params ? DescribeFile(*params, fileSize_, frameCount_, text_) : FileDescription{};
    picLabels_[0]->setText(file.Dimensions);
    picLabels_[1]->setText(file.Colors);
    picLabels_[2]->setText(file.Resolution);
    infoLabels_[0]->setText(file.Format);
    infoLabels_[1]->setText(file.Sizes);
}

void PreviewPanel::ShowFrameInfo(int index) {
    if (index >= strip_->ImageCount()) return;
    // A key may select a frame that has not been painted yet.
    if (!strip_->HasStoredPicture(index)) strip_->LoadImage(index);
    ShowInfo(strip_->GetMIO().Params(index));
}

void PreviewPanel::ShowSelectedFrameInfo() {
    if (const int selected = strip_->GetSelectedImage(); selected >= 0) ShowInfo(strip_->GetMIO().Params(selected));
}

}  // namespace qm

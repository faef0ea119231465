// The two panels that the open and save dialogs add to the file list: the selected file's picture, or the strip of
// its frames, beside it, and its description below.
#pragma once

#include <QWidget>
#include <array>

#include "dialogs/file/preview_settings.h"
#include "dialogs/messages/message_table.h"
#include "metadata/file_format_id.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace qm {

class TIOParamsVals;
class TLumivexMView;
class TLumivexVect;

// It lives for one run of the dialog, and takes its panels with it.
class PreviewPanel : public QObject {
public:
    // Both panels begin as hidden children of `window`. `settings` are read whenever a file is shown.
    PreviewPanel(QWidget& window, const PreviewSettings& settings, Messages text);
    ~PreviewPanel() override;

    // The "Preview" box was ticked, so the selected file is to be shown anew.
    std::function<void()> OnPreviewWanted;

    QWidget& PicturePanel() const { return *picturePanel_; }
    QWidget& InfoPanel() const { return *infoPanel_; }
    QPushButton& AdvancedButton() const { return *advancedButton_; }
    QCheckBox& PreviewCheck() const { return *previewCheck_; }
    // Leaves only the picture and its two buttons in the picture panel.
    void HideDetails();

    // Any name will do: what is not a file clears the panels.
    void ShowFile(const QString& fileName);
    void Clear();

    virtual void ApplyZoomChoice();

private:
    // Building
    void CreatePreview();
    void CreateStrip();
    void BuildPicturePanel();
    void BuildInfoPanel();
    void ApplyBorderStyle();
    void FitThumbnailsToStrip();

    // Showing a file. The loads answer whether it could be read.
    bool LoadPreview();
    bool LoadSingleImage(TIEFileFormatId format);
    bool LoadStrip();
    void ReadParamsOnly();
    void ShowWrongImage();
    void ShowViewer(QWidget& viewer);
    void ShowProgress(int percent);
    void ShowInfo(const TIOParamsVals* params);
    void ShowFrameInfo(int index);
    void ShowSelectedFrameInfo();

    // The controls
    void TogglePreview();
    void PlayClick();
    void ShowPreviewWindow();

    const PreviewSettings& settings_;
    Messages text_;
    QString fileName_;
    std::int64_t fileSize_ = 0;
    int frameCount_ = 0;

    QWidget* picturePanel_;
    QComboBox* zoomCombo_ = nullptr;
    QToolButton* playButton_ = nullptr;
    QToolButton* previewButton_ = nullptr;
    TLumivexVect* preview_ = nullptr;
    TLumivexMView* strip_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    std::array<QLabel*, 3> picLabels_{};

    QWidget* infoPanel_;
    std::array<QLabel*, 2> infoLabels_{};
    QCheckBox* previewCheck_ = nullptr;
    QPushButton* advancedButton_ = nullptr;
};

}  // namespace qm

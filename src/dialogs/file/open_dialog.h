// TOpenLumivexDialog: the dialog that chooses a picture file, with a preview and a description of the selected one.
#pragma once

#include <QStringList>

#include "dialogs/file/common_dialog.h"
#include "dialogs/file/file_filter.h"
#include "dialogs/file/open_options.h"
#include "dialogs/file/preview_settings.h"
#include "platform/rect.h"

namespace qm {

class FileChooser;
class PreviewPanel;

class TOpenLumivexDialog : public TIECommonDialog, public PreviewSettings {
public:
    explicit TOpenLumivexDialog(QWidget* owner = nullptr);

    QString Title;
    QString Filter;             // "description|*.a;*.b|description|*.c"
    bool AutoSetFilter = true;  // Execute first makes Filter from the format registry
    // With or without its dot. It completes a name without an extension, unless the chosen type has other ones.
    QString DefaultExt;
    TOpenOptions Options{ofHideReadOnly};

    std::function<void(bool& canClose)> OnCanClose;
    std::function<void()> OnFolderChange;
    std::function<void()> OnSelectionChange;
    std::function<void()> OnTypeChange;
    std::function<void()> OnCreateCustomControls;   // at the start of Execute
    std::function<void()> OnDestroyCustomControls;  // and at its end

    bool Execute() override;

    // While the dialog runs, these three answer what it shows.
    QString GetFileName() const;
    QString GetFileSpec() const;  // the text of the name field
    int GetFilterIndex() const;

    void SetFileName(const QString& fileName) { fileName_ = fileName; }
    // Counts from 1; 0 chooses the type by the file name's extension.
    void SetFilterIndex(int index) { filterIndex_ = index; }
    const QString& GetInitialDir() const { return initialDir_; }
    void SetInitialDir(const QString& folder);
    // All that were chosen; the first is the file name.
    const QStringList& GetFiles() const { return files_; }

    // The part of the window that the file list and its controls take; empty without a window.
    virtual TRect GetStaticRect() const;

protected:
    bool RunDialog(FileAccess access);

    // Both are null while the dialog is not running.
    FileChooser* GetChooser() const { return chooser_; }
    PreviewPanel* GetPanel() const { return panel_; }
    // The patterns of the type that is, or last was, chosen.
    const QString& GetCurrentPattern() const { return currentPattern_; }

    virtual bool HasPreview() const { return true; }
    void DoShow() override;
    void DoClose() override;
    virtual bool DoCanClose();
    virtual void DoFolderChange();
    virtual void DoSelectionChange();
    virtual void DoTypeChange();

private:
    void ListenToWindow();
    void TakeResults();

    QString fileName_;
    QStringList files_;
    int filterIndex_ = 1;
    QString initialDir_;
    QString currentPattern_;
    bool previewIsTicked_ = true;
    bool changingSelection_ = false;
    FileChooser* chooser_ = nullptr;
    PreviewPanel* panel_ = nullptr;
};

}  // namespace qm

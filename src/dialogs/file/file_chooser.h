// The window of the open and save dialogs: Qt's own file dialog, with our file types, our checks and room for panels.
#pragma once

#include <QFileDialog>
#include <QTimer>
#include <functional>

#include "dialogs/file/file_filter.h"
#include "dialogs/file/open_options.h"
#include "platform/rect.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;

namespace qm {

struct ChooserRequest {
    FileAccess Access = FileAccess::Open;
    QString Title;
    QString Filter;
    int FilterIndex = 1;
    QString FileName;
    QString InitialDir;  // unless the name has a folder
    QString DefaultExt;
    TOpenOptions Options;
    bool ShowPlacesBar = true;
};

class FileChooser : public QFileDialog {
public:
    FileChooser(QWidget* parent, ChooserRequest request);

    std::function<void()> OnFolderChange;
    std::function<void()> OnSelectionChange;  // the first of the files is another, by a click or by typing
    std::function<void()> OnTypeChange;
    std::function<void()> OnHelp;
    // After the window's own checks; false keeps it open.
    std::function<bool(const QStringList& files)> OnFileOk;

    // The selected or typed names, with their folder and, where they lack one, the default extension.
    QStringList GetFiles() const;
    // Those that the user has confirmed.
    const QStringList& GetChosenFiles() const { return chosenFiles_; }
    QString GetFileSpec() const;
    void SetFileSpec(const QString& text);
    // Counts from 1.
    int GetFilterIndex() const;
    QString GetPattern() const { return FilterPattern(request_.Filter, GetFilterIndex()); }
    // With its dot; may be empty.
    QString GetDefaultExtension() const;
    bool IsReadOnlyTicked() const;

    // The panels go to the right of and below the window's own controls, which take the static rectangle.
    void AddSidePanel(QWidget& panel);
    void AddBottomPanel(QWidget& panel);
    TRect GetStaticRect() const;

    void accept() override;

private:
    void ApplyOptions();
    void OfferFileTypes();
    void ShowFirstName();
    void WatchSelection();

    bool IsSaving() const { return request_.Access == FileAccess::Save; }
    QString Completed(const QString& path) const;
    QString ObjectionTo(const QFileInfo& file) const;
    QString QuestionAbout(const QFileInfo& file) const;
    bool Approve(const QString& path);

    ChooserRequest request_;
    QGridLayout* grid_ = nullptr;
    QSize ownCells_;  // the columns and rows of the grid that Qt has filled
    QLineEdit* nameField_ = nullptr;
    QComboBox* typeList_ = nullptr;
    QCheckBox* readOnlyBox_ = nullptr;
    QTimer selectionSettled_;
    QString announcedFile_;
    QStringList chosenFiles_;
};

}  // namespace qm

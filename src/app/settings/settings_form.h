// The settings dialog: a tree of pages on the left, the chosen page under its title on the right.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

#include "app/settings/settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace qm {

class TZNRGradientPanel;

// It only edits values. Its controls have object names, by which tests and accessibility tools find them.
class TSettingsForm : public QDialog {
public:
    explicit TSettingsForm(QWidget* parent = nullptr);

    void SetValues(const Settings& settings);
    Settings GetValues() const;

    void SelectUploadPage();

    // OK and Apply store the values through it; when it answers false the dialog stays open with them.
    std::function<bool()> OnSave;
    // Apply, once the values are stored.
    std::function<void()> OnApply;
    std::function<void()> OnSignUp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Option {
        const char* Name;
        bool Settings::*Value;
        const char* Caption;
        const char* Hint = "";
    };

    QWidget* MakeGeneralPage();
    QWidget* MakeEditorPage();
    QWidget* MakeKeyboardPage();
    QWidget* MakeCapturePage();
    QWidget* MakeUploadPage();
    QWidget* MakeOptionsPage(std::initializer_list<Option> options);
    QTreeWidgetItem* AddPage(QTreeWidgetItem& parent, const QString& caption, QWidget* page);

    void TreeViewChange(QTreeWidgetItem* node, QTreeWidgetItem* previous);
    void CheckDefaultFileName();
    bool Save() { return !OnSave || OnSave(); }

    Settings shown_;  // also holds what has no control
    QTreeWidget* tree_;
    QTreeWidgetItem* uploadNode_ = nullptr;
    TZNRGradientPanel* pnlTitle_;
    QStackedWidget* pages_;
    std::vector<std::pair<QCheckBox*, bool Settings::*>> checkBoxes_;
    std::array<QLineEdit*, kCaptureHotKeyCount> hotKeyEdits_{};
    QLineEdit* edPBUserName_ = nullptr;
    QLineEdit* edPBPassword_ = nullptr;
    QLineEdit* edPBDefaultFileName_ = nullptr;
    QComboBox* comboPBFileType_ = nullptr;
};

}  // namespace qm

// The small window that shows how an upload is getting on.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <cstdint>
#include <functional>

#include "components/panels/status_bar.h"

namespace qm {

// It has no parent, so that it stays when the editor goes to the tray.
class TUploadForm : public QDialog {
public:
    TUploadForm();

    QProgressBar* const progressbar = new QProgressBar(this);
    QLabel* const lbProgress = new QLabel(this);
    QPushButton* const Cancel = new QPushButton("Cancel", this);
    TStyledStatusBar* const StatusBar = new TStyledStatusBar(this);

    // The button, Escape, or the title bar's close button.
    std::function<void()> OnCancel;

    void Reset();
    void SetStatus(const QString& text);
    // In bytes; shown in whole kilobytes.
    void ShowWorkBegin(std::int64_t total);
    void ShowWorkProgress(std::int64_t done, std::int64_t total);

    void reject() override;
};

}  // namespace qm

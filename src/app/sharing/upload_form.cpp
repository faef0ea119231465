#include "app/sharing/upload_form.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace qm {
namespace {

constexpr QSize kDesignSize{398, 125};

int Kilobytes(std::int64_t bytes) {
    return static_cast<int>(bytes / 1024);
}

}  // namespace

TUploadForm::TUploadForm()
    : QDialog(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Uploading...");
    StatusBar->SetSizeGrip(false);
    StatusBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    StatusBar->Panels.Add();
    SetStatus("Connecting...");
    connect(Cancel, &QPushButton::clicked, this, &TUploadForm::reject);

    auto* controls = new QGridLayout;
    controls->setContentsMargins(12, 12, 12, 4);
    controls->addWidget(progressbar, 0, 0, 1, 2);
    controls->addWidget(lbProgress, 1, 0);
    controls->addWidget(Cancel, 1, 1);
    controls->setColumnStretch(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addLayout(controls, 1);
    layout->addWidget(StatusBar);
    setFixedSize((kDesignSize * logicalDpiY() / 96.0).expandedTo(sizeHint()));
}

void TUploadForm::Reset() {
    ShowWorkBegin(0);
    lbProgress->clear();
    Cancel->setText("Cancel");
}

void TUploadForm::SetStatus(const QString& text) {
    StatusBar->Panels[0].SetText(text);
}

void TUploadForm::ShowWorkBegin(std::int64_t total) {
    progressbar->setMaximum(std::max(Kilobytes(total), 1));  // 0 would make it a busy indicator
    progressbar->setValue(0);
}

void TUploadForm::ShowWorkProgress(std::int64_t done, std::int64_t total) {
    lbProgress->setText(QString("Uploaded %1 of %2 Kbytes").arg(Kilobytes(done)).arg(Kilobytes(total)));
    progressbar->setValue(Kilobytes(done));
}

void TUploadForm::reject() {
    if (OnCancel) OnCancel();
    QDialog::reject();
}

}  // namespace qm

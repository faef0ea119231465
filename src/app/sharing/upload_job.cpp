#include "app/sharing/upload_job.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include "app/product/product.h"
#include "app/windows/message_boxes.h"
#include "app/windows/placement.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr char kAlbumName[] = "Brelvana-Quillomark";

}  // namespace

TUploadThread::TUploadThread(QWidget& owner, SettingsController& settings) : owner_(owner), settings_(settings) {
    photoBucket_.Http.OnWorkBegin = [this](std::int64_t size) { HttpWorkBegin(size); };
    photoBucket_.Http.OnWork = [this](std::int64_t sent) { HttpWork(sent); };
    photoBucket_.Http.OnWait = [] { QCoreApplication::processEvents(); };
    form_.OnCancel = [this] { CancelUpload(); };
}

QString TUploadThread::GetServiceName() const {
    const QString host = Service().ApiHost();
    return host.isEmpty() ? "PhotoBucket" : host;
}

void TUploadThread::StartUpload(const QString& fileName) {
    const UploadSettings& account = settings_.Get().Upload;
    if (account.UserName.isEmpty() || account.Password.isEmpty()) return AskForAccount();
    if (Service().ApiHost().isEmpty()) return AskForAddress("API host", "PBApiAddress");

    photoBucket_.SetService(Service());
    photoBucket_.Http.Timeouts.Deadline = std::chrono::seconds(account.Deadline);
    form_.Reset();
    CenterOverForm(owner_, form_);
    form_.showNormal();
    uploadFileName_ = fileName;
    resultUrl_.clear();
    const ScopedValue running(idle_, false);
    Execute();
}

void TUploadThread::CancelUpload() {
    cancelled_ = true;
    photoBucket_.Http.Disconnect();
}

void TUploadThread::OpenSignUpPage() {
    if (Service().SignUpAddress.isEmpty()) return AskForAddress("sign-up page", "PBSignUpAddress");
    if (idle_) photoBucket_.SetService(Service());
    photoBucket_.OpenSignUpPage();
}

PhotoService TUploadThread::Service() const {
    const UploadSettings& upload = settings_.Get().Upload;
    return {upload.ApiAddress, upload.SignUpAddress, upload.ConsumerKey, upload.ConsumerSigningKey};
}

void TUploadThread::AskForAccount() {
    const QString question =
        "Please set your upload account at Options->Application Settings->Upload->PhotoBucket\n"
        "There you will also find a free signup button!\nDo you want to show the settings now?";
    if (AskOwnerCentered(&owner_, question, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::Cancel) ==
        QMessageBox::Yes) {
        settings_.ShowUploadPage(owner_);
    }
}

void TUploadThread::AskForAddress(const QString& what, const QString& key) {
    const QString advice =
        "Please set the address of the photo service's %1 as \"%2\" in the section [Upload] of\n%3\nand start %4 "
        "again.";
    ShowMessage(&owner_, advice.arg(what, key, SettingsFilePath(), AppTitle), QMessageBox::Warning);
}

void TUploadThread::Execute() {
    cancelled_ = false;
    const UploadSettings account = settings_.Get().Upload;
    QString reason;
    const bool isReady = BeginStep("Logging in " + GetServiceName()) &&
                         photoBucket_.Login(account.UserName, account.Password, reason) &&
                         BeginStep("Checking album") && photoBucket_.EnsureAlbum(kAlbumName, reason);
    if (!isReady) return UploadFailed("Please check your settings!\n\r" + reason);

    QString url;
    if (!BeginStep("Uploading File") || !SendFile(url, reason)) return UploadFailed("Upload aborted!\n\r" + reason);
    UploadSucceeded(url);
}

// Between two requests a cancel has no connection to break, so each step asks.
bool TUploadThread::BeginStep(const QString& status) {
    ShowStatus(status);
    return !cancelled_;
}

bool TUploadThread::SendFile(QString& url, QString& reason) {
    const ScopedValue showing(showProgress_, true);
    try {
        return photoBucket_.UploadImage(uploadFileName_, kAlbumName, {}, {}, url, reason);
    } catch (const std::exception& error) {
        reason = error.what();
        return false;
    }
}

void TUploadThread::UploadSucceeded(const QString& url) {
    ShowStatus("Upload complete!");
    form_.Cancel->setText("Close");
    QGuiApplication::clipboard()->setText(url);
    resultUrl_ = url;
    idle_ = true;
    if (FOnDone) FOnDone();
    CleanUp();
}

void TUploadThread::UploadFailed(const QString& errorText) {
    CleanUp();
    if (!cancelled_) ShowMessage(&owner_, errorText);
}

void TUploadThread::CleanUp() {
    if (FDeleteFileWhenDone) QFile::remove(uploadFileName_);
    form_.hide();
}

void TUploadThread::ShowStatus(const QString& status) {
    form_.SetStatus(status);
    QCoreApplication::processEvents();
}

void TUploadThread::HttpWorkBegin(std::int64_t size) {
    if (!showProgress_) return;
    totalBytes_ = size;
    form_.ShowWorkBegin(size);
}

void TUploadThread::HttpWork(std::int64_t sent) {
    if (showProgress_) form_.ShowWorkProgress(sent, totalBytes_);
}

}  // namespace qm

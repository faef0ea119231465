// Uploads one file to the user's album, with a progress window and a way to cancel.
#pragma once

#include <functional>

#include "app/settings/settings_controller.h"
#include "app/sharing/upload_form.h"
#include "net/photohost/photo_bucket.h"

namespace qm {

// Despite its name it works on the UI thread, and serves events while it waits for the network.
class TUploadThread {
public:
    TUploadThread(QWidget& owner, SettingsController& settings);

    bool FDeleteFileWhenDone = false;
    std::function<void()> FOnDone;  // after a successful upload

    bool IsIdle() const { return idle_; }
    // Of the last upload, if that succeeded.
    const QString& GetResultUrl() const { return resultUrl_; }
    QString GetServiceName() const;
    TUploadForm& GetForm() { return form_; }

    // Returns when the upload has ended, and the user knows how.
    void StartUpload(const QString& fileName);
    void CancelUpload();

    void OpenSignUpPage();

private:
    PhotoService Service() const;
    void AskForAccount();
    void AskForAddress(const QString& what, const QString& key);

    void Execute();
    bool BeginStep(const QString& status);
    bool SendFile(QString& url, QString& reason);
    void UploadSucceeded(const QString& url);
    void UploadFailed(const QString& errorText);
    void CleanUp();

    void ShowStatus(const QString& status);
    void HttpWorkBegin(std::int64_t size);
    void HttpWork(std::int64_t sent);

    QWidget& owner_;
    SettingsController& settings_;
    TPhotoBucket photoBucket_;
    TUploadForm form_;
    QString uploadFileName_;
    QString resultUrl_;
    std::int64_t totalBytes_ = 0;
    bool idle_ = true;
    bool cancelled_ = false;
    bool showProgress_ = false;  // only for the file itself
};

}  // namespace qm

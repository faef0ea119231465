#include <gtest/gtest.h>

#include <QDir>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include "app/editor/editor_fixture.h"
#include "app/sharing/send_mail.h"
#include "app/sharing/upload_job.h"
#include "platform/io/file_stream.h"
#include "platform/scoped.h"
#include "platform/settings/folders.h"
#include "platform/settings/ini_file.h"

namespace qm {
namespace {

void Write(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QFile::WriteOnly));
    file.write(text);
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A photo service that agrees to everything, and counts the requests.
class WillingService {
public:
    WillingService() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { Serve(*server_.nextPendingConnection()); });
    }

    int Requests = 0;

    QString Host() const { return QString("127.0.0.1:%1").arg(server_.serverPort()); }

private:
    void Serve(QTcpSocket& client) {
        ++Requests;
        const QString xml =
            "<r><status>OK</status><content><oauth_token>t</oauth_token><oauth_token_secret>s</oauth_token_secret>"
            "<homeurl>h</homeurl><subdomain>%1</subdomain><url>http://picture</url></content></r>";
        QObject::connect(&client, &QTcpSocket::readyRead, [&client, reply = xml.arg(Host()).toUtf8()] {
            if (!client.peek(client.bytesAvailable()).contains("oauth_signature=")) return;
            client.write("HTTP/1.0 200 OK\r\n\r\n" + reply);
            client.disconnectFromHost();
        });
    }

    QTcpServer server_;
};

TEST(UploadJob, ACancelBetweenTwoRequestsStopsTheNext) {
    WillingService service;
    const ScopeExit forget([] { QDir(ProductConfigFolder()).removeRecursively(); });
    SaveSettingsText(SettingsFilePath(), "[Upload]\nPBApiAddress=" + service.Host());
    SaveSettings({.Upload = {.UserName = "ann", .Password = "secret"}});
    const QTemporaryDir folder;
    const QString picture = folder.filePath("picture.png");

    for (const auto& [status, requests] : {std::pair{"Logging in", 0}, {"Checking album", 1}, {"Uploading File", 2}}) {
        SCOPED_TRACE(status);
        const DialogAnswers dialogs;
        QWidget owner;
        SettingsController settings;
        TUploadThread job(owner, settings);
        job.FDeleteFileWhenDone = true;
        QTimer user;  // acts the first time that events are served under that status
        user.callOnTimeout([&, step = status] {
            if (job.GetForm().StatusBar->Panels[0].GetText().startsWith(step)) {
                user.stop();
                job.GetForm().Cancel->click();
            }
        });
        user.start(0);
        service.Requests = 0;
        Write(picture, "pixels");

        job.StartUpload(picture);
        EXPECT_EQ(service.Requests, requests);
        EXPECT_TRUE(job.IsIdle());
        EXPECT_TRUE(dialogs.Messages.isEmpty());
        EXPECT_FALSE(QFile::exists(picture));
    }
}

TEST(Mail, TheRecipientStaysOneWordAndAKilledHelperIsReported) {
    const QTemporaryDir folder;
    Write(folder.filePath("xdg-email"), "#!/bin/sh\nprintf '[%s]' \"$@\" > \"$0.log\"\nkill -KILL $$\n");
    const ScopeExit restore([path = qgetenv("PATH")] { qputenv("PATH", path); });
    qputenv("PATH", folder.path().toUtf8());
    const DialogAnswers dialogs;

    EXPECT_EQ(SendMapiMail(nullptr, {{"to", "A?cc=b <a@x.org>"}, {"subject", "$HOME; two"}}), 2);
    EXPECT_EQ(dialogs.Messages, QStringList("Failed to Send e-mail"));
    EXPECT_EQ(AsChars(ReadFile(folder.filePath("xdg-email.log"))),
              "[--utf8][--subject][$HOME; two][mailto:A%3Fcc%3Db%20%3Ca@x.org%3E]");
}

TEST(MailMessage, SplitsTheRecipientAndEndsTheFilesAtTheFirstGap) {
    const MailMessage message = MakeMailMessage(
        {{"to", "Ann Lee <ann@example.org>"}, {"attachment0", "a"}, {"attachment1", "b"}, {"attachment3", "d"}});
    EXPECT_EQ(message.RecipientName, "Ann Lee ");
    EXPECT_EQ(message.RecipientAddress, "ann@example.org");
    EXPECT_EQ(message.Files, QStringList({"a", "b"}));
}

TEST(UploadForm, CountsWholeKilobytesAndStartsAfresh) {
    TUploadForm form;
    form.ShowWorkBegin(3'500'000);
    form.ShowWorkProgress(3'500'000, 3'500'000);
    EXPECT_EQ(form.progressbar->maximum(), 3417);
    EXPECT_EQ(form.lbProgress->text(), "Uploaded 3417 of 3417 Kbytes");
    form.Reset();
    EXPECT_EQ(form.progressbar->value(), 0);
    EXPECT_EQ(form.lbProgress->text(), "");
}

}  // namespace
}  // namespace qm

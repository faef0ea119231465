#include "app/sharing/send_mail.h"

#include <QWidget>

#include "app/windows/message_boxes.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr int kMailSuccess = 0;
constexpr int kMailFailure = 2;

MailOutcome ComposeModally(const MailMessage& message) {
    QWidget standInForClient;
    standInForClient.setAttribute(Qt::WA_DontShowOnScreen);
    standInForClient.setWindowModality(Qt::ApplicationModal);
    standInForClient.show();
    const ScopeExit release([&] { standInForClient.hide(); });
    return ComposeMail(message);
}

}  // namespace

MailMessage MakeMailMessage(const MailValues& values) {
    const QString to = values["to"];
    MailMessage message{to, to, values["subject"], values["body"], {}};
    if (to.contains('<') && to.contains('>')) {
        message.RecipientName = to.section('<', 0, 0);
        message.RecipientAddress = to.section('>', 0, 0).section('<', 1);
    }
    for (int number = 0;; ++number) {
        const QString file = values["attachment" + QString::number(number)];
        if (file.isEmpty()) return message;
        message.Files += file;
    }
}

int SendMapiMail(QWidget* owner, const MailValues& values) {
    switch (ComposeModally(MakeMailMessage(values))) {
        case MailOutcome::HandedOver: return kMailSuccess;
        case MailOutcome::NoClient:
            AskOwnerCentered(owner, "Error while trying to send email", QMessageBox::Critical, QMessageBox::Ok);
            break;
        case MailOutcome::Aborted: ShowMessage(owner, "Failed to Send e-mail"); break;
    }
    return kMailFailure;
}

}  // namespace qm

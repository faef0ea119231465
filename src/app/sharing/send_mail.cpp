#include "app/sharing/send_mail.h"

#include <QCoreApplication>
#include <QEvent>

#include "app/windows/message_boxes.h"

namespace qm {
namespace {

constexpr int kMailSuccess = 0;
constexpr int kMailFailure = 2;

// While it lives, our windows start nothing for the user. Disabling them would grey them and move the focus.
class InputBarrier : public QObject {
public:
    InputBarrier() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::ContextMenu:
            case QEvent::Wheel: return true;
            default: return false;
        }
    }
};

MailOutcome ComposeModally(const MailMessage& message) {
    const InputBarrier barrier;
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

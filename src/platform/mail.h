// Handing a new message to the user's mail client, which shows it in its own window.
#pragma once

#include <QStringList>
#include <cstdint>

namespace qm {

// Any of these may be empty.
struct MailMessage {
    QString RecipientName;
    QString RecipientAddress;
    QString Subject;
    QString Text;
    QStringList Files;  // must outlast the call: a client may not read them until the message is sent
};

enum class MailOutcome : std::uint8_t { HandedOver, NoClient, Aborted };

// Waits a few seconds at most, serving events meanwhile; a client that is still running by then has taken the message.
MailOutcome ComposeMail(const MailMessage& message);

}  // namespace qm

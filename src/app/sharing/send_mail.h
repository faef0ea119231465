// Opens a new message in the user's mail client, and says so when that fails.
#pragma once

#include <QMap>
#include <QString>

#include "platform/mail.h"

class QWidget;

namespace qm {

// "to" (an address, or "name <address>"), "subject", "body", and "attachment0", "attachment1" ... up to the first gap.
using MailValues = QMap<QString, QString>;

MailMessage MakeMailMessage(const MailValues& values);

// Our windows take no input until the client has the message. Answers 0 when it has, else 2.
int SendMapiMail(QWidget* owner, const MailValues& values);

}  // namespace qm

// The program's name, and the links to its maker.
#pragma once

#include <QString>
#include <QUrl>

namespace qm {

inline const QString AppTitle = QStringLiteral("Quillomark");

QString MakerAddress();
QUrl AboutPageAddress();
QUrl SupportPageAddress();
QUrl TellAFriendAddress();

// These hand the addresses above to the browser or the mail client, and report nothing.
void OpenAboutPage();
void OpenSupportPage();
void OpenTellAFriendMail();

}  // namespace qm

#include "app/product/product.h"

#include "platform/shell.h"

namespace qm {
namespace {

constexpr char kMakerAddress[] = QUILLOMARK_MAKER_ADDRESS;

}  // namespace

QString MakerAddress() {
    return kMakerAddress;
}

QUrl AboutPageAddress() {
    return QString(kMakerAddress) + "/products/Quillomark/QLMRK-About.htm";
}

QUrl SupportPageAddress() {
    return QString(kMakerAddress) + "/support/support.htm";
}

QUrl TellAFriendAddress() {
    const QString subject = "I found a great application - 'Quillomark'!";
    const QString body =
        QString("I found a great application! Its name is 'Quillomark' and you can download it for free at ") +
        kMakerAddress +
        "\r\n\r\nIt captures the screen, a window, a single control or a whole scrolling page, and lets you edit the "
        "picture and annotate it with arrows, boxes, text and balloons. Give it a try!";
    return QUrl::fromEncoded("mailto:?Subject=" + QUrl::toPercentEncoding(subject) +
                             "&body=" + QUrl::toPercentEncoding(body));
}

void OpenAboutPage() {
    ShellOpen(AboutPageAddress());
}

void OpenSupportPage() {
    ShellOpen(SupportPageAddress());
}

void OpenTellAFriendMail() {
    ShellOpen(TellAFriendAddress());
}

}  // namespace qm

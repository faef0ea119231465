#include "net/photohost/service_reply.h"

#include <QDomDocument>
#include <QRegularExpression>

namespace qm {
namespace {

QDomElement SelectElement(const QDomNode& node, const QString& path) {
    const QString name = path.section('/', 0, 0);
    const QString rest = path.section('/', 1);
    for (auto child = node.firstChildElement(name); !child.isNull(); child = child.nextSiblingElement(name)) {
        const QDomElement found = rest.isEmpty() ? child : SelectElement(child, rest);
        if (!found.isNull()) return found;
    }
    return {};
}

// Entities that are nested but empty escape Qt's limit on expansion, and can keep its parser busy for days.
bool DeclaresEntities(QByteArray text) {
    text.removeIf([](char byte) { return byte == '\0'; });  // which makes UTF-16 and UTF-32 read as ASCII
    return text.contains("<!ENTITY");
}

}  // namespace

ServiceReply ServiceReply::Parse(const QByteArray& text) {
    QDomDocument document;
    if (text.size() > kMaxServiceReplySize || DeclaresEntities(text) || !document.setContent(text)) {
        return Failed(kUnreadable);
    }
    const QDomElement root = document.documentElement();
    const QString subdomain = XmlNodeText(root, "content/subdomain");
    ServiceReply reply{.Status = XmlNodeText(root, "status"),
                       .Message = XmlNodeText(root, "message"),
                       .Code = XmlNodeText(root, "code"),
                       .Token = XmlNodeText(root, "content/oauth_token"),
                       .TokenSigningKey = XmlNodeText(root, "content/oauth_token_secret"),
                       .HomeUrl = XmlNodeText(root, "content/homeurl"),
                       .Subdomain = IsHostAndPort(subdomain) ? subdomain : QString(),
                       .Url = XmlNodeText(root, "content/url")};
    if (!reply.IsOk() && !reply.IsException()) reply.Failure = kUnreadable;
    return reply;
}

QString XmlNodeText(const QDomNode& node, const QString& path, const QString& defaultText) {
    const QDomElement element = SelectElement(node, path);
    return element.isNull() ? defaultText : element.text().trimmed();
}

bool IsHostAndPort(const QString& text) {
    static const QRegularExpression kPattern(R"(\A([A-Za-z0-9._-]+|\[[0-9A-Fa-f:.]+\])(:[0-9]{1,5})?\z)");
    return kPattern.match(text).hasMatch();
}

}  // namespace qm

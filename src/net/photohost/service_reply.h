// What the photo service answers: a small XML document, and not to be trusted.
#pragma once

#include <QByteArray>
#include <QString>

class QDomNode;

namespace qm {

// Far more than any reply needs. It also bounds how deep a document can nest, which the DOM follows by recursion.
inline constexpr qsizetype kMaxServiceReplySize = 32 * 1024;

// A missing element reads as empty, and so does every element of a text that is no XML.
struct ServiceReply {
    static constexpr char kUnreadable[] = "The service's answer could not be read.";

    QString Status;
    QString Message;
    QString Code;
    QString Token;
    QString TokenSigningKey;
    QString HomeUrl;
    QString Subdomain;  // empty unless IsHostAndPort
    QString Url;
    QString Failure;  // why there is no answer that the service meant, in words for the user

    // A document that declares entities counts as no XML. A text that is no XML, or whose status is neither "OK" nor
    // "Exception", has kUnreadable as its Failure.
    static ServiceReply Parse(const QByteArray& text);
    static ServiceReply Failed(const QString& reason) { return {.Failure = reason}; }

    bool IsOk() const { return Status == "OK"; }
    bool IsException() const { return Status == "Exception"; }
    // What the user is told when the request did not do what it asked for: the service's own words, or why there are
    // none.
    QString Reason() const { return IsException() ? Message : Failure; }
};

// The text of the first element that a path such as "content/url" selects below the node.
QString XmlNodeText(const QDomNode& node, const QString& path, const QString& defaultText = {});

// A host name or address with an optional port, and nothing else that could steer a request.
bool IsHostAndPort(const QString& text);

}  // namespace qm

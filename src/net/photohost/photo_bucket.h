// The client of the photo-hosting service: sign in, make sure of an album, post a picture into it.
#pragma once

#include <QString>

#include "net/oauth/oauth.h"
#include "net/photohost/service_reply.h"
#include "platform/http/http_client.h"

namespace qm {

struct PhotoService {
    QString ApiAddress;  // a host with an optional port; with "https://" in front, every request uses TLS
    QString SignUpAddress;
    QString ConsumerKey;
    QString ConsumerSigningKey;

    // Empty when ApiAddress is unset or not of that form.
    QString ApiHost() const;
    QString Scheme() const;

    friend bool operator==(const PhotoService&, const PhotoService&) = default;
};

// Each request blocks. A failure of the network answers false like a refusal, and `errorText` says why: in the
// service's own words where it gave some.
class TPhotoBucket {
public:
    TPhotoBucket();

    // For its progress events, and to break a request off.
    HttpClient Http;

    // Another service ends the session.
    void SetService(const PhotoService& service);

    // Sends nothing while this account is signed in.
    bool Login(const QString& userName, const QString& password, QString& errorText);
    bool EnsureAlbum(const QString& albumName, QString& errorText);
    // Title and description may be empty. Throws when the file cannot be read.
    bool UploadImage(const QString& filePath, const QString& albumName, const QString& title,
                     const QString& description, QString& imageUrl, QString& errorText);

    void OpenSignUpPage() const;

private:
    struct Session {
        bool LoggedIn = false;
        QString UserName;
        QString Password;
        QString Token;
        QString TokenSigningKey;
        QString Subdomain;  // the host that takes this user's albums and uploads
    };

    QByteArray UrlOn(const QString& host, const QByteArray& target) const;
    // The signature covers the API host wherever the request is then sent.
    SignedRequest Sign(const QByteArray& target) const;
    ServiceReply Post(const QString& host, const QByteArray& target, const QByteArray& body,
                      const QByteArray& contentType, RedirectScope scope);

    PhotoService service_;
    Session session_;
};

QByteArray MakeOAuthNonce();
QByteArray MakeOAuthTimestamp();

}  // namespace qm

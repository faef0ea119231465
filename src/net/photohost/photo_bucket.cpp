#include "net/photohost/photo_bucket.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>

#include "net/oauth/text_encoders.h"
#include "platform/http/multipart_form.h"
#include "platform/shell.h"

namespace qm {
namespace {

constexpr char kFormContentType[] = "application/x-www-form-urlencoded";
constexpr char kAlbumExists[] = "116";
constexpr char kUploadFailed[] = "107";
constexpr int kBufferSize = 1024;
constexpr int kMaxUploadRedirects = 5;
constexpr char kNoSession[] = "The service opened no session.";
constexpr char kNoAddress[] = "The service did not name the picture's address.";

QByteArray Encoded(const QString& value) {
    return OAuthPercentEncode(value.toUtf8());
}

QByteArray OptionalPair(const QByteArray& name, const QString& value) {
    return value.isEmpty() ? QByteArray() : '&' + name + '=' + Encoded(value);
}

QByteArray NameOf(const QByteArray& pair) {
    return pair.contains('=') ? pair.first(pair.indexOf('=')) : pair;
}

// The signer gives the parameters in the form in which they are sent.
QByteArray FormBody(const SignedRequest& request) {
    return request.Parameters + "&oauth_signature=" + OAuthPercentEncode(request.Signature);
}

MultipartForm UploadBody(const SignedRequest& request, const QString& filePath) {
    MultipartForm form;
    ParameterList pairs;
    TOauth::ParseQuery(request.Parameters, pairs);
    for (const QByteArray& pair : pairs) {
        const QByteArray name = NameOf(pair);
        form.AddField(name, std::ranges::find(pairs, name, NameOf)->mid(name.size() + 1));
    }
    form.AddField("oauth_signature", OAuthPercentEncode(request.Signature));
    form.AddFile("uploadfile", filePath, Encoded(filePath), ContentTypeOfFile(filePath));
    return form;
}

}  // namespace

QString PhotoService::ApiHost() const {
    static const QRegularExpression kAroundHost("^https?://|/$", QRegularExpression::CaseInsensitiveOption);
    const QString host = ApiAddress.trimmed().remove(kAroundHost);
    return IsHostAndPort(host) ? host : QString();
}

QString PhotoService::Scheme() const {
    return ApiAddress.trimmed().startsWith("https://", Qt::CaseInsensitive) ? "https://" : "http://";
}

TPhotoBucket::TPhotoBucket() {
    Http.ReceiveBufferSize = kBufferSize;
    Http.MaxReplySize = kMaxServiceReplySize;
}

void TPhotoBucket::SetService(const PhotoService& service) {
    if (service != service_) session_ = {};
    service_ = service;
}

bool TPhotoBucket::Login(const QString& userName, const QString& password, QString& errorText) {
    if (session_.LoggedIn && userName == session_.UserName && password == session_.Password) return true;
    session_ = {};

    // The password travels in the body alone: a parameter that the address repeated would be signed twice.
    const QByteArray path = "/login/direct/" + Encoded(userName);
    const SignedRequest request = Sign(path + "?password=" + Encoded(password));
    const ServiceReply reply =
        Post(service_.ApiHost(), path, FormBody(request), kFormContentType, RedirectScope::SameOrigin);
    if (!reply.IsOk()) {
        errorText = reply.Reason();
        return false;
    }
    for (const QString& value : {reply.Token, reply.TokenSigningKey, reply.HomeUrl, reply.Subdomain}) {
        if (value.isEmpty()) {
            errorText = kNoSession;
            return false;
        }
    }
    session_ = {true, userName, password, reply.Token, reply.TokenSigningKey, reply.Subdomain};
    return true;
}

bool TPhotoBucket::EnsureAlbum(const QString& albumName, QString& errorText) {
    const QByteArray path = "/album/" + Encoded(session_.UserName);
    const SignedRequest request = Sign(path + "?name=" + Encoded(albumName));
    const ServiceReply reply =
        Post(session_.Subdomain, path, FormBody(request), kFormContentType, RedirectScope::AnyOrigin);
    if (reply.IsOk() || (reply.IsException() && reply.Code == kAlbumExists)) return true;
    errorText = reply.Reason();
    return false;
}

bool TPhotoBucket::UploadImage(const QString& filePath, const QString& albumName, const QString& title,
                               const QString& description, QString& imageUrl, QString& errorText) {
    Http.SendBufferSize = kBufferSize;
    Http.MaxRedirects = kMaxUploadRedirects;

    const QByteArray target = "/album/" + Encoded(session_.UserName + '/' + albumName) + "/upload?type=image" +
                              OptionalPair("title", title) + OptionalPair("description", description);
    const MultipartForm form = UploadBody(Sign(target), filePath);
    const ServiceReply reply =
        Post(session_.Subdomain, target, form.Body(), form.ContentType(), RedirectScope::AnyOrigin);
    // The service also reports, as exceptions, complaints about a picture that it has kept. Without its address the
    // picture is lost to the user, whatever the service says.
    const bool isKept = (reply.IsOk() || (reply.IsException() && reply.Code != kUploadFailed)) && !reply.Url.isEmpty();
    if (!isKept) {
        errorText = reply.IsOk() ? kNoAddress : reply.Reason();
        return false;
    }
    if (reply.IsException()) errorText = reply.Message;
    imageUrl = reply.Url;
    return true;
}

void TPhotoBucket::OpenSignUpPage() const {
    ShellOpen(QUrl::fromUserInput(service_.SignUpAddress));
}

QByteArray TPhotoBucket::UrlOn(const QString& host, const QByteArray& target) const {
    return (service_.Scheme() + host).toUtf8() + target;
}

SignedRequest TPhotoBucket::Sign(const QByteArray& target) const {
    return TOauth::SignRequest({.Url = UrlOn(service_.ApiHost(), target),
                                .ConsumerKey = service_.ConsumerKey.toUtf8(),
                                .ConsumerSigningKey = service_.ConsumerSigningKey.toUtf8(),
                                .Token = session_.Token.toUtf8(),
                                .TokenSigningKey = session_.TokenSigningKey.toUtf8(),
                                .Method = "POST",
                                .Timestamp = MakeOAuthTimestamp(),
                                .Nonce = MakeOAuthNonce(),
                                .SignatureMethod = "HMAC-SHA1"});
}

ServiceReply TPhotoBucket::Post(const QString& host, const QByteArray& target, const QByteArray& body,
                                const QByteArray& contentType, RedirectScope scope) {
    // Without a host, the first word of the path would be taken for one.
    if (host.isEmpty()) return ServiceReply::Failed(kNoSession);
    try {
        return ServiceReply::Parse(Http.Post(UrlOn(host, target), body, contentType, scope));
    } catch (const EHttpProtocolError& error) {
        // The service gives its refusals an error status, but never a success.
        const ServiceReply refusal = ServiceReply::Parse(error.Body);
        return refusal.IsException() ? refusal : ServiceReply::Failed(error.what());
    } catch (const EHttpNotConnected& error) {
        session_.LoggedIn = false;
        return ServiceReply::Failed(error.what());
    } catch (const ETransferError& error) {
        return ServiceReply::Failed(error.what());
    }
}

QByteArray MakeOAuthNonce() {
    return QByteArray::number(QRandomGenerator::global()->bounded(123400, 9999999));
}

QByteArray MakeOAuthTimestamp() {
    return QByteArray::number((QDateTime::currentMSecsSinceEpoch() + 500) / 1000);
}

}  // namespace qm

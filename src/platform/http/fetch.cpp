#include "platform/http/fetch.h"

#include <QUrl>
#include <algorithm>

#include "platform/http/curl_transfer.h"

namespace qm {
namespace {

constexpr int kMaxRedirects = 20;
constexpr long kBufferSize = 65536;
constexpr char kPunctuation[] = R"(!"#$&'()*+,/:;<=>?@[\]^`{|})";

QByteArray UrlOf(const RemoteResource& resource) {
    QUrl server;
    server.setScheme(resource.Scheme);
    server.setHost(resource.Host);
    server.setPort(resource.Port);
    if (!server.isValid() || server.host().isEmpty()) throw ETransferError("The address names no valid host.");
    if (resource.Scheme == "ftp") return server.toEncoded() + QUrl::toPercentEncoding(resource.Path, "/");
    // A web path is sent as it is written, but for the bytes that a request line cannot hold.
    return server.toEncoded() + QUrl::toPercentEncoding(resource.Path, kPunctuation).replace("%25", "%");
}

void SetLogin(http::CurlTransfer& transfer, const Credentials& login, CURLoption user, CURLoption password) {
    if (login.User.isEmpty()) return;
    // In FTP a line break would begin another command.
    const auto isControl = [](QChar character) { return character < u' '; };
    if (std::ranges::any_of(login.User + login.Password, isControl))
        throw ETransferError("A user name or password holds a control character.");
    transfer.Set(user, login.User.toUtf8().constData());
    transfer.Set(password, login.Password.toUtf8().constData());
}

ETransferError TooLong(std::int64_t limit) {
    return ETransferError(QString("The download is longer than its limit of %1 bytes.").arg(limit));
}

}  // namespace

QString FetchResource(const RemoteResource& resource, const ProxyServer& proxy, const char* userAgent,
                      const FetchLimits& limits, const FetchReceiver& receiver) {
    http::CurlTransfer transfer(UrlOf(resource), "http,https,ftp", limits.Timeouts);
    transfer.Set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t{limits.MaxSize});  // an announced length, before the body
    transfer.Set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    transfer.Set(CURLOPT_FTP_FILEMETHOD, long{CURLFTPMETHOD_NOCWD});
    transfer.Set(CURLOPT_USERAGENT, userAgent);
    transfer.Set(CURLOPT_BUFFERSIZE, kBufferSize);
    transfer.FollowRedirects(kMaxRedirects);
    transfer.Set(CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
    SetLogin(transfer, resource.Login, CURLOPT_USERNAME, CURLOPT_PASSWORD);
    if (!proxy.Address.isEmpty()) {
        transfer.Set(CURLOPT_PROXY, proxy.Address.toUtf8().constData());
        transfer.Set(CURLOPT_PROXYAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
        SetLogin(transfer, proxy.Login, CURLOPT_PROXYUSERNAME, CURLOPT_PROXYPASSWORD);
    }

    std::int64_t size = 0;
    const CURLcode result = transfer.Run([&](const QByteArray& received) {
        size += received.size();
        if (size > limits.MaxSize) throw TooLong(limits.MaxSize);
        const auto announced = transfer.Get<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
        return receiver(AsBytes(received), std::max<curl_off_t>(announced, 0));
    });
    if (result == CURLE_FILESIZE_EXCEEDED) throw TooLong(limits.MaxSize);
    if (result != CURLE_ABORTED_BY_CALLBACK) transfer.Check(result);
    return QString::fromLatin1(transfer.Get<const char*>(CURLINFO_CONTENT_TYPE));
}

}  // namespace qm

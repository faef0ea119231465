#include "platform/http/http_client.h"

#include "platform/http/curl_transfer.h"

namespace qm {

QByteArray HttpClient::Post(const QByteArray& url, const QByteArray& body, const QByteArray& contentType) {
    http::CurlTransfer transfer(url, "http,https", Timeouts);
    transfer.Set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_0});
    transfer.Set(CURLOPT_USERAGENT, "Quillomark");
    transfer.Set(CURLOPT_BUFFERSIZE, long{ReceiveBufferSize});
    transfer.Set(CURLOPT_UPLOAD_BUFFERSIZE, long{SendBufferSize});
    transfer.Set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{body.size()});
    transfer.Set(CURLOPT_POSTFIELDS, body.constData());
    transfer.Set(CURLOPT_POSTREDIR, long{CURL_REDIR_POST_301 | CURL_REDIR_POST_302});
    transfer.AddHeader("Content-Type: " + contentType);
    transfer.FollowRedirects(MaxRedirects);

    isConnected_ = true;
    if (OnWorkBegin) OnWorkBegin(body.size());
    QByteArray reply;
    curl_off_t reported = 0;
    const CURLcode result = transfer.Run([&](const QByteArray& received) {
        reply += received;
        if (reply.size() > MaxReplySize) throw ETransferError("The reply is too long");
        const auto sent = transfer.Get<curl_off_t>(CURLINFO_SIZE_UPLOAD_T);
        if (std::exchange(reported, sent) != sent && OnWork) OnWork(sent);
        if (OnWait) OnWait();
        return isConnected_;
    });

    if (!isConnected_ || result == CURLE_GOT_NOTHING) throw EHttpNotConnected();
    http::CurlTransfer::Check(result);
    const auto status = transfer.Get<long>(CURLINFO_RESPONSE_CODE);
    if (status / 100 != 2) throw EHttpProtocolError(status, reply);
    return reply;
}

}  // namespace qm

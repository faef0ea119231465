#include "platform/http/http_client.h"

#include "platform/http/curl_transfer.h"

namespace qm {

QByteArray HttpClient::Post(const QByteArray& url, const QByteArray& body, const QByteArray& contentType,
                            RedirectScope scope) {
    isConnected_ = true;
    const auto deadline = std::chrono::steady_clock::now() + Timeouts.Deadline;
    HttpHop request{url};
    for (int redirects = 0;; ++redirects) {
        Answer answer = Send(request, body, contentType, deadline);
        const std::optional<HttpHop> next =
            MaxRedirects > 0 ? FollowRedirect(request, answer.Status, answer.Location, scope) : std::nullopt;
        if (!next) {
            if (answer.Status / 100 != 2) throw EHttpProtocolError(answer.Status, std::move(answer.Body));
            return answer.Body;
        }
        if (redirects == MaxRedirects) throw ETransferError("There were too many redirects.");
        request = *next;
    }
}

// Every request is a transfer of its own, which follows no redirect by itself.
HttpClient::Answer HttpClient::Send(const HttpHop& request, const QByteArray& body, const QByteArray& contentType,
                                    std::chrono::steady_clock::time_point deadline) {
    TransferTimeouts timeouts = Timeouts;
    timeouts.Deadline = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    http::CurlTransfer transfer(request.Url, "http,https", timeouts);
    transfer.Set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t{MaxReplySize});
    transfer.Set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_0});
    transfer.Set(CURLOPT_USERAGENT, "Quillomark");
    transfer.Set(CURLOPT_BUFFERSIZE, long{ReceiveBufferSize});
    transfer.Set(CURLOPT_UPLOAD_BUFFERSIZE, long{SendBufferSize});
    const qsizetype size = request.SendsBody ? body.size() : 0;
    if (request.SendsBody) {
        transfer.Set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{size});
        transfer.Set(CURLOPT_POSTFIELDS, body.constData());
        transfer.AddHeader("Content-Type: " + contentType);
    }

    if (OnWorkBegin && request.SendsBody) OnWorkBegin(size);
    Answer answer;
    curl_off_t reported = 0;
    const CURLcode result = transfer.Run([&](const QByteArray& received) {
        answer.Body += received;
        if (answer.Body.size() > MaxReplySize) throw ETransferError("The answer is too long.");
        const auto sent = transfer.Get<curl_off_t>(CURLINFO_SIZE_UPLOAD_T);
        if (std::exchange(reported, sent) != sent && OnWork) OnWork(sent);
        if (OnWait) OnWait();
        return isConnected_;
    });

    if (!isConnected_) throw EHttpNotConnected();
    if (result == CURLE_GOT_NOTHING) throw EHttpNotConnected("The server closed the connection without an answer.");
    transfer.Check(result);
    answer.Status = transfer.Get<long>(CURLINFO_RESPONSE_CODE);
    if (const char* location = transfer.Get<const char*>(CURLINFO_REDIRECT_URL)) answer.Location = location;
    return answer;
}

}  // namespace qm

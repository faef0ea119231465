// One request through libcurl, run in short steps so that no code of the caller ever runs inside a C callback.
#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <functional>

#include "platform/http/transfer_options.h"
#include "platform/scoped.h"

namespace qm::http {

// It uses a connection of its own, ignores the proxies of the environment, verifies TLS peers, and lets no redirect
// lead away from TLS.
class CurlTransfer {
public:
    // `protocols` is a list such as "http,https"; redirects may lead to those two alone.
    CurlTransfer(const QByteArray& url, const char* protocols, const TransferTimeouts& timeouts);
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;
    ~CurlTransfer();

    template <typename Value>
    void Set(CURLoption option, Value value) {
        Check(curl_easy_setopt(easy_.get(), option, value));
    }

    template <typename Value>
    Value Get(CURLINFO info) const {
        Value value{};
        curl_easy_getinfo(easy_.get(), info, &value);
        return value;
    }

    void AddHeader(const QByteArray& line);
    void FollowRedirects(int maximum);

    // Calls `proceed` with what has arrived whenever something has happened, and every few milliseconds while nothing
    // does. When it answers false the result is CURLE_ABORTED_BY_CALLBACK.
    CURLcode Run(const std::function<bool(const QByteArray& received)>& proceed);

    // Throws ETransferError for a failure.
    static void Check(CURLcode result);

private:
    static std::size_t Receive(char* data, std::size_t, std::size_t size, void* transfer) noexcept;
    static int BeforeRequest(void* transfer, char*, char*, int, int) noexcept;

    CHandle<curl_slist, curl_slist_free_all> headers_;
    CHandle<CURL, curl_easy_cleanup> easy_;
    CHandle<CURLM, curl_multi_cleanup> multi_;
    QByteArray received_;
    bool hasUsedTls_ = false;
};

}  // namespace qm::http

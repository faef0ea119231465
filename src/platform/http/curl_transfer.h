// One request through libcurl, run in short steps so that no code of the caller ever runs inside a C callback.
#pragma once

#include <QByteArray>
#include <functional>

#include "platform/http/curl_library.h"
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
        Check(Curl().EasySetOption(easy_.get(), option, value));
    }

    template <typename Value>
    Value Get(CURLINFO info) const {
        Value value{};
        Curl().EasyGetInfo(easy_.get(), info, &value);
        return value;
    }

    void AddHeader(const QByteArray& line);
    void FollowRedirects(int maximum);

    // Calls `proceed` with what has arrived whenever something has happened, and every few milliseconds while nothing
    // does. When it answers false the result is CURLE_ABORTED_BY_CALLBACK.
    CURLcode Run(const std::function<bool(const QByteArray& received)>& proceed);

    // Throws ETransferError for a failure, in words for the user.
    void Check(CURLcode result) const;

private:
    static void FreeList(curl_slist* list) { Curl().ListFree(list); }
    static void FreeEasy(CURL* easy) { Curl().EasyCleanUp(easy); }
    static void FreeMulti(CURLM* multi) { Curl().MultiCleanUp(multi); }
    static std::size_t Receive(char* data, std::size_t, std::size_t size, void* transfer) noexcept;
    static std::size_t ReceiveHeader(char*, std::size_t, std::size_t size, void* transfer) noexcept;
    static int BeforeRequest(void* transfer, char*, char*, int, int) noexcept;

    CHandle<curl_slist, FreeList> headers_;
    CHandle<CURL, FreeEasy> easy_;
    CHandle<CURLM, FreeMulti> multi_;
    QByteArray received_;
    std::size_t headerBytes_ = 0;  // of every answer, and of the trailers
    bool hasUsedTls_ = false;
};

}  // namespace qm::http

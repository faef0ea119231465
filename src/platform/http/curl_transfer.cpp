#include "platform/http/curl_transfer.h"

#include <utility>

namespace qm::http {
namespace {

constexpr int kStepMilliseconds = 15;

}  // namespace

CurlTransfer::CurlTransfer(const QByteArray& url, const char* protocols, const TransferTimeouts& timeouts) {
    static const CURLcode started = Curl().GlobalInit(CURL_GLOBAL_DEFAULT);
    Check(started);
    easy_.reset(Curl().EasyInit());
    multi_.reset(Curl().MultiInit());
    if (!easy_ || !multi_) throw EOutOfMemory();

    Set(CURLOPT_URL, url.constData());
    Set(CURLOPT_PATH_AS_IS, 1L);
    Set(CURLOPT_PROTOCOLS_STR, protocols);
    Set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_PROXY, "");
    Set(CURLOPT_NOPROXY, "");
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_QUICK_EXIT, 1L);  // or giving up would wait for a name lookup to end
    Set(CURLOPT_CONNECTTIMEOUT, long{timeouts.Connect.count()});
    Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, long{timeouts.Stall.count()});
    Set(CURLOPT_LOW_SPEED_TIME, long{timeouts.Stall.count()});
    Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    // The usual way to name other authorities than the system's, which libcurl leaves to its caller.
    if (const QByteArray trusted = qgetenv("SSL_CERT_FILE"); !trusted.isEmpty())
        Set(CURLOPT_CAINFO, trusted.constData());
    Set(CURLOPT_WRITEFUNCTION, &Receive);
    Set(CURLOPT_WRITEDATA, this);
    Set(CURLOPT_PREREQFUNCTION, &BeforeRequest);
    Set(CURLOPT_PREREQDATA, this);
}

CurlTransfer::~CurlTransfer() {
    Curl().MultiRemove(multi_.get(), easy_.get());
}

void CurlTransfer::AddHeader(const QByteArray& line) {
    curl_slist* head = Curl().ListAppend(headers_.get(), line.constData());
    if (!head) throw EOutOfMemory();
    if (!headers_) headers_.reset(head);
    Set(CURLOPT_HTTPHEADER, head);
}

void CurlTransfer::FollowRedirects(int maximum) {
    Set(CURLOPT_FOLLOWLOCATION, long{maximum > 0});
    Set(CURLOPT_MAXREDIRS, long{maximum});
}

CURLcode CurlTransfer::Run(const std::function<bool(const QByteArray&)>& proceed) {
    if (Curl().MultiAdd(multi_.get(), easy_.get()) != CURLM_OK) return CURLE_FAILED_INIT;
    for (;;) {
        int count = 0;
        if (Curl().MultiPerform(multi_.get(), &count) != CURLM_OK) return CURLE_FAILED_INIT;
        if (!proceed(std::exchange(received_, {}))) return CURLE_ABORTED_BY_CALLBACK;
        if (const CURLMsg* end = Curl().MultiReadInfo(multi_.get(), &count)) {
            const bool leftTls = end->data.result == CURLE_ABORTED_BY_CALLBACK;
            return leftTls ? CURLE_UNSUPPORTED_PROTOCOL : end->data.result;
        }
        Curl().MultiPoll(multi_.get(), nullptr, 0, kStepMilliseconds, nullptr);
    }
}

void CurlTransfer::Check(CURLcode result) {
    if (result != CURLE_OK) throw ETransferError(Curl().EasyErrorText(result));
}

std::size_t CurlTransfer::Receive(char* data, std::size_t, std::size_t size, void* transfer) noexcept {
    try {
        static_cast<CurlTransfer*>(transfer)->received_.append(data, static_cast<qsizetype>(size));
        return size;
    } catch (const std::bad_alloc&) {
        return CURL_WRITEFUNC_ERROR;
    }
}

int CurlTransfer::BeforeRequest(void* transfer, char*, char*, int, int) noexcept {
    auto& self = *static_cast<CurlTransfer*>(transfer);
    const bool usesTls = qstrnicmp(self.Get<const char*>(CURLINFO_EFFECTIVE_URL), "https:", 6) == 0;
    const bool hadUsedTls = std::exchange(self.hasUsedTls_, usesTls);
    return hadUsedTls && !usesTls ? CURL_PREREQFUNC_ABORT : CURL_PREREQFUNC_OK;
}

}  // namespace qm::http

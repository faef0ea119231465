#include "platform/http/curl_transfer.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qm::http {
namespace {

constexpr int kStepMilliseconds = 15;
// libcurl bounds the header of an answer near this, but keeps every trailer line that follows a chunked body.
constexpr std::size_t kMaxHeaderBytes = std::size_t{256} << 10;

// libcurl's own texts are written for programmers; these are for the person who waits for the transfer.
const char* FailureText(CURLcode result) {
    switch (result) {
        case CURLE_COULDNT_RESOLVE_HOST: return "The server's name is unknown.";
        case CURLE_COULDNT_RESOLVE_PROXY: return "The proxy's name is unknown.";
        case CURLE_COULDNT_CONNECT: return "The connection was refused.";
        case CURLE_OPERATION_TIMEDOUT: return "The time ran out.";
        case CURLE_SSL_CONNECT_ERROR: return "No secure connection could be made.";
        case CURLE_PARTIAL_FILE: return "The transfer was cut short.";
        case CURLE_GOT_NOTHING: return "The server closed the connection without an answer.";
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR: return "The connection broke off.";
        case CURLE_WEIRD_SERVER_REPLY: return "The server's answer could not be understood.";
        case CURLE_TOO_MANY_REDIRECTS: return "There were too many redirects.";
        case CURLE_UNSUPPORTED_PROTOCOL: return "A redirect led where no request may go.";
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_OUT_OF_MEMORY: return "The answer is too long.";  // also for headers beyond libcurl's limit
        case CURLE_LOGIN_DENIED: return "The login was refused.";
        case CURLE_REMOTE_ACCESS_DENIED: return "The server refused access.";
        case CURLE_REMOTE_FILE_NOT_FOUND: return "The server has no such file.";
        default: return nullptr;
    }
}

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
    Set(CURLOPT_TIMEOUT_MS, std::max<long>(long{timeouts.Deadline.count()}, 1));  // 0 would be none
    // The usual way to name other authorities than the system's, which libcurl leaves to its caller.
    if (const QByteArray trusted = qgetenv("SSL_CERT_FILE"); !trusted.isEmpty())
        Set(CURLOPT_CAINFO, trusted.constData());
    Set(CURLOPT_WRITEFUNCTION, &Receive);
    Set(CURLOPT_WRITEDATA, this);
    Set(CURLOPT_HEADERFUNCTION, &ReceiveHeader);
    Set(CURLOPT_HEADERDATA, this);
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

void CurlTransfer::Check(CURLcode result) const {
    if (result == CURLE_OK) return;
    if (result == CURLE_PEER_FAILED_VERIFICATION) {
        // Results of X.509 verification as OpenSSL numbers them. libcurl compares the names itself once the chain is
        // trusted, and then reports "unspecified".
        constexpr std::array kOtherName{0L, 1L, 62L, 64L};  // also X509_V_ERR_HOSTNAME_MISMATCH, _IP_ADDRESS_MISMATCH
        const bool namesOther = std::ranges::count(kOtherName, Get<long>(CURLINFO_SSL_VERIFYRESULT)) > 0;
        throw ETransferError(namesOther ? "The server's certificate names another host."
                                        : "The server's certificate is not trusted.");
    }
    if (result == CURLE_WRITE_ERROR && headerBytes_ > kMaxHeaderBytes)
        throw ETransferError(FailureText(CURLE_OUT_OF_MEMORY));
    // libcurl gives one result for a redirect it may not follow and for an answer that is not HTTP at all.
    if (result == CURLE_UNSUPPORTED_PROTOCOL && Get<long>(CURLINFO_RESPONSE_CODE) == 0)
        throw ETransferError(FailureText(CURLE_WEIRD_SERVER_REPLY));
    const char* text = FailureText(result);
    throw ETransferError(text ? text : Curl().EasyErrorText(result));
}

std::size_t CurlTransfer::Receive(char* data, std::size_t, std::size_t size, void* transfer) noexcept {
    try {
        static_cast<CurlTransfer*>(transfer)->received_.append(data, static_cast<qsizetype>(size));
        return size;
    } catch (const std::bad_alloc&) {
        return CURL_WRITEFUNC_ERROR;
    }
}

std::size_t CurlTransfer::ReceiveHeader(char*, std::size_t, std::size_t size, void* transfer) noexcept {
    auto& self = *static_cast<CurlTransfer*>(transfer);
    self.headerBytes_ += size;
    return self.headerBytes_ > kMaxHeaderBytes ? 0 : size;
}

int CurlTransfer::BeforeRequest(void* transfer, char*, char*, int, int) noexcept {
    auto& self = *static_cast<CurlTransfer*>(transfer);
    const bool usesTls = qstrnicmp(self.Get<const char*>(CURLINFO_EFFECTIVE_URL), "https:", 6) == 0;
    const bool hadUsedTls = std::exchange(self.hasUsedTls_, usesTls);
    return hadUsedTls && !usesTls ? CURL_PREREQFUNC_ABORT : CURL_PREREQFUNC_OK;
}

}  // namespace qm::http

// Blocking HTTP/1.0 POSTs, each on a new connection, with events from which they can be watched and broken off.
#pragma once

#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/http/redirects.h"
#include "platform/http/transfer_options.h"

namespace qm {

// The server answered, with a status that is no success.
struct EHttpProtocolError : ETransferError {
    EHttpProtocolError(long status, QByteArray body)
        : ETransferError(QString("The server answered with HTTP status %1.").arg(status)),
          Status(status),
          Body(std::move(body)) {}

    long Status;
    QByteArray Body;
};

// Either side hung up before there was an answer.
struct EHttpNotConnected : ETransferError {
    explicit EHttpNotConnected(const QString& message = "The connection was closed.") : ETransferError(message) {}
};

class HttpClient {
public:
    int ReceiveBufferSize = 32 * 1024;
    int SendBufferSize = 32 * 1024;  // libcurl goes no lower than 16 KiB
    int MaxRedirects = 0;            // each one followed as FollowRedirect says
    qsizetype MaxReplySize = 16 * 1024 * 1024;
    TransferTimeouts Timeouts;  // the deadline for each Post, its redirects included

    // The sending of the request's body, in bytes.
    std::function<void(std::int64_t size)> OnWorkBegin;
    std::function<void(std::int64_t sent)> OnWork;
    // Every few milliseconds of a request, also while nothing moves.
    std::function<void()> OnWait;

    // Answers the reply's body, or throws ETransferError. A redirect that is not followed is the reply.
    QByteArray Post(const QByteArray& url, const QByteArray& body, const QByteArray& contentType, RedirectScope scope);

    // From one of the events: makes the running request throw EHttpNotConnected. Between requests it has no effect.
    void Disconnect() { isConnected_ = false; }

private:
    struct Answer {
        long Status = 0;
        QByteArray Body;
        QByteArray Location;  // absolute
    };

    Answer Send(const HttpHop& request, const QByteArray& body, const QByteArray& contentType,
                std::chrono::steady_clock::time_point deadline);

    bool isConnected_ = false;
};

}  // namespace qm

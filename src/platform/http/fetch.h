// Reads one resource from a web or FTP server. Any number of threads may do so at once.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <limits>

#include "platform/bytes.h"
#include "platform/http/transfer_options.h"

namespace qm {

struct Credentials {
    QString User;
    QString Password;
};

struct RemoteResource {
    QString Scheme;  // "http", "https" or "ftp"
    QString Host;
    std::uint16_t Port = 0;
    QString Path;  // from its "/" on: with its query for the web, the file's literal name for FTP
    Credentials Login;
};

struct ProxyServer {
    QString Address;  // empty for a direct connection
    Credentials Login;
};

struct FetchLimits {
    TransferTimeouts Timeouts;
    std::int64_t MaxSize = std::numeric_limits<std::int64_t>::max();  // in bytes
};

// Takes what has arrived, which is nothing while the server is silent, and the length that the server announced, or 0.
// Answers whether to go on.
using FetchReceiver = std::function<bool(ByteView data, std::int64_t announcedLength)>;

// Answers the content type of a web reply, whatever its status. Throws ETransferError unless the resource arrived whole
// or the receiver stopped it; a resource longer than the limit fails before its length is reached, and at once when
// the server announces it.
QString FetchResource(const RemoteResource& resource, const ProxyServer& proxy, const char* userAgent,
                      const FetchLimits& limits, const FetchReceiver& receiver);

}  // namespace qm

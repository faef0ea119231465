// Downloads what an http, https or ftp address names.
#pragma once

#include <QString>
#include <atomic>

#include "imagecore/progress.h"
#include "platform/http/fetch.h"
#include "platform/io/stream.h"

namespace qm {

// A download is held whole in memory before it is decoded.
inline constexpr std::int64_t kDefaultDownloadMaxSize = std::int64_t{512} << 20;

// Writes the resource to the stream. True when it arrived whole, be it an error page; false for an address that it
// cannot take apart, and when `abortFlag` (which may be null) stopped it. Throws ETransferError with the reason when
// the transfer fails, also for a resource longer than `limits.MaxSize`, which is refused before it is read when the
// server announces its length. Progress is reported only for a web reply that announces its length. `contentType`
// becomes the reply's media subtype, or the extension of a file on an FTP server.
bool DownloadUrl(const QString& url, TStream& stream, const ProxyServer& proxy, const FetchLimits& limits,
                 const TIEProgressEvent& onProgress, const std::atomic<bool>* abortFlag, QString& contentType);

}  // namespace qm

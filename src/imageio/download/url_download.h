// Downloads what an http, https or ftp address names.
#pragma once

#include <QString>
#include <atomic>

#include "imagecore/progress.h"
#include "platform/http/fetch.h"
#include "platform/io/stream.h"

namespace qm {

// Writes the resource to the stream. True when it arrived whole, be it an error page; false when it did not, also when
// `abortFlag` (which may be null) stopped it. Progress is reported only for a web reply that announces its length.
// `contentType` becomes the reply's media subtype, or the extension of a file on an FTP server.
bool DownloadUrl(const QString& url, TStream& stream, const ProxyServer& proxy, const TIEProgressEvent& onProgress,
                 const std::atomic<bool>* abortFlag, QString& contentType);

}  // namespace qm

// Takes apart the address of something on a web or FTP server.
#pragma once

#include <QString>
#include <optional>

#include "platform/http/fetch.h"

namespace qm {

// scheme://[user:password@]host[:port]/path, in which nothing is decoded. A port that is no number means 80.
std::optional<RemoteResource> ParseUrl(const QString& url);

}  // namespace qm

#include "platform/http/redirects.h"

#include <QUrl>
#include <tuple>

namespace qm {
namespace {

auto OriginOf(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return std::tuple(scheme, url.host().toLower(), url.port(scheme == "https" ? 443 : 80));
}

}  // namespace

std::optional<HttpHop> FollowRedirect(const HttpHop& from, long status, const QByteArray& location,
                                      RedirectScope scope) {
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) return {};
    const QUrl source(QString::fromUtf8(from.Url));
    const QUrl target(QString::fromUtf8(location));
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || target.host().isEmpty() || (scheme != "http" && scheme != "https")) return {};
    if (source.scheme().toLower() == "https" && scheme != "https") return {};

    // A body goes to no server but the one it was meant for, and an answer from another one would be no answer to it.
    const bool isSameOrigin = OriginOf(source) == OriginOf(target);
    if (!isSameOrigin && (from.SendsBody || scope == RedirectScope::SameOrigin)) return {};
    // 303 asks for a GET of the answer; the others for the same request again.
    return HttpHop{location, from.SendsBody && status != 303};
}

}  // namespace qm

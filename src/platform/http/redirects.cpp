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
    const bool keepsMethod = status == 307 || status == 308;
    if (!keepsMethod && status != 301 && status != 302 && status != 303) return {};
    const QUrl source(QString::fromUtf8(from.Url));
    const QUrl target(QString::fromUtf8(location));
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || target.host().isEmpty() || (scheme != "http" && scheme != "https")) return {};
    if (source.scheme().toLower() == "https" && scheme != "https") return {};

    const bool isSameOrigin = OriginOf(source) == OriginOf(target);
    if (!isSameOrigin && scope == RedirectScope::SameOrigin) return {};
    // 303 asks for a GET, 307 and 308 for the same request again. A 301 or 302 repeats the POST on its own origin and
    // becomes a GET elsewhere, as it does in browsers.
    const bool sendsBody = from.SendsBody && (keepsMethod || (status != 303 && isSameOrigin));
    if (sendsBody && !isSameOrigin) return {};
    return HttpHop{location, sendsBody};
}

}  // namespace qm

// Which redirects a request follows, so that neither it nor its body reach a server that it was not meant for.
#pragma once

#include <QByteArray>
#include <optional>

namespace qm {

enum class RedirectScope {
    AnyOrigin,
    SameOrigin,  // the scheme, host and port of the first address: for a request that carries a login
};

struct HttpHop {
    QByteArray Url;
    bool SendsBody = true;  // a POST; else a GET
};

// The next request that a redirect with `status` to `location` (an absolute address) asks for, or none where the
// redirect is not to be followed. A request with a body is followed on its own origin alone, and no redirect leaves
// HTTPS.
std::optional<HttpHop> FollowRedirect(const HttpHop& from, long status, const QByteArray& location,
                                      RedirectScope scope);

}  // namespace qm

#include "imageio/download/url_address.h"

#include "imagecore/encoding/text_conversions.h"

namespace qm {
namespace {

constexpr int kWebPort = 80;

int DefaultPort(TIEURLType type) {
    switch (type) {
        case ieurlHTTPS: return 443;
        case ieurlFTP: return 21;
        default: return kWebPort;
    }
}

int ReadPort(const QString& text) {
    bool isNumber = false;
    const int port = text.toInt(&isNumber);
    return isNumber ? port : kWebPort;
}

}  // namespace

std::optional<RemoteResource> ParseUrl(const QString& url) {
    const TIEURLType type = IEIsURL(url);
    const QString rest = url.section("://", 1);
    if (type == ieurlNone || !rest.contains('/')) return std::nullopt;

    RemoteResource resource;
    resource.Scheme = url.section(':', 0, 0).toLower();
    resource.Path = rest.mid(rest.indexOf('/'));
    QString server = rest.section('/', 0, 0);
    if (server.contains('@')) {
        const QString login = server.section('@', 0, 0);
        if (!server.contains(':')) return std::nullopt;
        resource.Login = {server.section(':', 0, 0), login.section(':', 1)};
        server = server.section('@', 1);
    }
    resource.Host = server.section(':', 0, 0);
    resource.Port =
        static_cast<std::uint16_t>(server.contains(':') ? ReadPort(server.section(':', 1)) : DefaultPort(type));
    return resource;
}

}  // namespace qm

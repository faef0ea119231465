#include "imageio/download/url_download.h"

#include <algorithm>

#include "imagecore/encoding/text_conversions.h"
#include "imagecore/streams/file_names.h"
#include "imageio/lumivex_io.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

constexpr std::size_t kBlockSize = 65536;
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

bool DownloadUrl(const QString& url, TStream& stream, const ProxyServer& proxy, const TIEProgressEvent& onProgress,
                 const std::atomic<bool>* abortFlag, QString& contentType) {
    const std::optional<RemoteResource> resource = ParseUrl(url);
    if (!resource) return false;
    const bool isFtp = resource->Scheme == "ftp";
    const auto isAborted = [&] { return abortFlag && *abortFlag; };

    std::int64_t total = 0;
    const auto receive = [&](ByteView data, std::int64_t announcedLength) {
        while (!data.empty() && !isAborted()) {
            const ByteView block = data.first(std::min(data.size(), kBlockSize));
            data = data.subspan(block.size());
            stream.WriteBuffer(block);
            total += std::ssize(block);
            if (onProgress && announcedLength > 0 && !isFtp)
                onProgress(static_cast<int>(total * (100.0L / announcedLength)));
        }
        return !isAborted();
    };
    try {
        const QString mediaType = FetchResource(*resource, proxy, "Mozilla/4.*", receive);
        contentType = isFtp ? IEExtractFileExt(resource->Path, false).left(10) : mediaType.section('/', 1);
        return true;
    } catch (const ETransferError&) {
        return false;
    }
}

void TLumivexIO::LoadFromUrl(const QString& url) {
    if (Reissue([=, this] { LoadFromUrl(url); })) return;
    BeginWork();  // or the failure of the operation before would stop this one
    TMemoryStream stream;
    const ProxyServer proxy{ProxyAddress, {ProxyUser, ProxyPassword}};
    QString contentType;
    if (!DownloadUrl(
            url, stream, proxy, [this](int percent) { DoProgress(percent); }, &Aborting, contentType)) {
        return FailAndFinish();
    }
    stream.SetPosition(0);
    LoadFromStream(stream);
}

}  // namespace qm

// The I/O component's loads from internet addresses.
#include "imageio/download/url_download.h"
#include "imageio/lumivex_io.h"
#include "platform/io/memory_stream.h"

namespace qm {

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

// The I/O component's loads from internet addresses.
#include <algorithm>

#include "imageio/download/url_download.h"
#include "imageio/lumivex_io.h"
#include "platform/io/memory_stream.h"

namespace qm {

void TLumivexIO::LoadFromUrl(const QString& url) {
    if (Reissue([=, this] { LoadFromUrl(url); })) return;
    BeginWork();  // or the failure of the operation before would stop this one
    TMemoryStream stream;
    stream.Reserve(static_cast<std::size_t>(std::max<std::int64_t>(DownloadMaxSize, 0)));  // it never grows further
    const ProxyServer proxy{ProxyAddress, {ProxyUser, ProxyPassword}};
    const FetchLimits limits{.Timeouts = {.Deadline = std::chrono::seconds(DownloadDeadline)},
                             .MaxSize = DownloadMaxSize};
    QString contentType;
    bool isWhole = false;
    try {
        isWhole = DownloadUrl(
            url, stream, proxy, limits, [this](int percent) { DoProgress(percent); }, &Aborting, contentType);
    } catch (...) {  // a transfer that failed, and memory that ran out
        FailAndFinish(CurrentFailure());
        throw;
    }
    // Unless it was stopped, which needs no reason.
    if (!isWhole) return FailAndFinish(Aborting ? QString() : QString("The address cannot be read"));
    stream.SetPosition(0);
    LoadFromStream(stream);
}

}  // namespace qm

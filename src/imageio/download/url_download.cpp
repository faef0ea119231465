#include "imageio/download/url_download.h"

#include <algorithm>

#include "imagecore/streams/file_names.h"
#include "imageio/download/url_address.h"

namespace qm {
namespace {

constexpr std::size_t kBlockSize = 65536;

}  // namespace

bool DownloadUrl(const QString& url, TStream& stream, const ProxyServer& proxy, const FetchLimits& limits,
                 const TIEProgressEvent& onProgress, const std::atomic<bool>* abortFlag, QString& contentType) {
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
    const QString mediaType = FetchResource(*resource, proxy, "Mozilla/4.*", limits, receive);
    contentType = isFtp ? IEExtractFileExt(resource->Path, false).left(10) : mediaType.section('/', 1);
    // What a stopped download left is part of a picture at most.
    return !isAborted();
}

}  // namespace qm

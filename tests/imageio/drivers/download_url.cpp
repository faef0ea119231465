// download_url URL [PROXY USER PASSWORD]
//
// Writes the resource to standard output, after a line with its content type and one with the progress reported.
// With STOP in the environment, the first progress aborts it. Exits with 1 when the download fails.
#include <QStringList>
#include <iostream>

#include "imageio/download/url_download.h"
#include "platform/io/memory_stream.h"

int main(int argc, char** argv) {
    using namespace qm;
    const QStringList arguments(argv + 1, argv + argc);
    const ProxyServer proxy{arguments.value(1), {arguments.value(2), arguments.value(3)}};
    std::atomic<bool> aborting = false;
    std::string progress;
    const auto onProgress = [&](int percent) {
        progress += std::to_string(percent) + ' ';
        aborting = qEnvironmentVariableIsSet("STOP");
    };

    TMemoryStream stream;
    QString contentType;
    if (!DownloadUrl(arguments.value(0), stream, proxy, onProgress, &aborting, contentType)) return 1;
    std::cout << contentType.toStdString() << '\n' << progress << '\n' << AsChars(stream.Data());
    return 0;
}

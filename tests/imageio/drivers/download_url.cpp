// download_url URL [PROXY USER PASSWORD]
//     Writes the resource to standard output, after a line with its content type and one with the progress reported.
//     MAX_SIZE (bytes) and DEADLINE (seconds) in the environment lower the limits.
// download_url --into PICTURE URL OUT
//     Loads PICTURE, then loads URL over it, and saves what the component holds as OUT. Prints "aborted" when the
//     second load failed.
// With STOP in the environment, the first progress aborts the download. Exits with 1 when it fails, after a line on
// standard error that says why, if it was told.
#include <QGuiApplication>
#include <QStringList>
#include <iostream>

#include "imageio/download/url_download.h"
#include "imageio/lumivex_io.h"
#include "platform/io/memory_stream.h"

namespace {

using namespace qm;

bool IsStopping() {
    return qEnvironmentVariableIsSet("STOP");
}

int Download(const QStringList& arguments) {
    const ProxyServer proxy{arguments.value(1), {arguments.value(2), arguments.value(3)}};
    std::atomic<bool> aborting = false;
    std::string progress;
    const auto onProgress = [&](int percent) {
        progress += std::to_string(percent) + ' ';
        aborting = IsStopping();
    };

    FetchLimits limits{.MaxSize = kDefaultDownloadMaxSize};
    if (qEnvironmentVariableIsSet("MAX_SIZE")) limits.MaxSize = qgetenv("MAX_SIZE").toLongLong();
    if (qEnvironmentVariableIsSet("DEADLINE"))
        limits.Timeouts.Deadline = std::chrono::seconds(qEnvironmentVariableIntValue("DEADLINE"));

    TMemoryStream stream;
    QString contentType;
    try {
        if (!DownloadUrl(arguments.value(0), stream, proxy, limits, onProgress, &aborting, contentType)) return 1;
    } catch (const ETransferError& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    std::cout << contentType.toStdString() << '\n' << progress << '\n' << AsChars(stream.Data());
    return 0;
}

int LoadOver(const QString& picture, const QString& url, const QString& output) {
    TLumivexIO io;
    io.LoadFromFile(picture);
    if (io.Aborting) return 1;
    io.OnProgress = [&io](int percent) {
        if (percent < 100 && IsStopping()) io.Aborting = true;
    };
    try {
        io.LoadFromFile(url);
    } catch (const ETransferError& error) {
        std::cout << error.what() << '\n';
    }
    if (io.Aborting) std::cout << "aborted\n";
    io.OnProgress = {};
    TLumivexIO(*io.GetIEBitmap()).SaveToFile(output);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const QStringList arguments(argv + 1, argv + argc);
    if (arguments.value(0) != "--into") return Download(arguments);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    return LoadOver(arguments.value(1), arguments.value(2), arguments.value(3));
}

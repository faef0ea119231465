#include "platform/desktop/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cerrno>

#include "platform/io/file_stream.h"

namespace qm {
namespace {

std::unique_ptr<THandleStream> Own(int handle) {
    return handle < 0 ? nullptr : std::make_unique<THandleStream>(handle);
}

// ":0" and ":0.1" are screens of one display.
QByteArray DisplayTag() {
    QByteArray display = qgetenv("DISPLAY");
    const auto screen = display.indexOf('.', display.lastIndexOf(':') + 1);
    if (screen >= 0) display.truncate(screen);
    return display.toPercentEncoding(":").right(48);
}

// A socket's path holds only 107 bytes, so its folder is named by the open handle.
sockaddr_un SocketAddress(const THandleStream& folder, const QByteArray& name) {
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(folder.GetHandle()) + '/' + name;
    sockaddr_un address{.sun_family = AF_UNIX};
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    return address;
}

std::unique_ptr<THandleStream> DatagramSocket() {
    return Own(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
}

}  // namespace

SingleInstance::SingleInstance(const QString& lockName, const QString& messageName)
    : socketName_(messageName.toUtf8() + DisplayTag()) {
    // Qt answers only with a folder that is the user's own and closed to others.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    folder_ = Own(open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder_) return;

    const QByteArray lockFile = lockName.toUtf8() + DisplayTag();
    lock_ = Own(openat(folder_->GetHandle(), lockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!lock_) return;
    if (flock(lock_->GetHandle(), LOCK_EX | LOCK_NB) != 0) {
        first_ = errno != EWOULDBLOCK;
        return;
    }

    unlinkat(folder_->GetHandle(), socketName_.constData(), 0);  // left by a crash
    const sockaddr_un address = SocketAddress(*folder_, socketName_);
    socket_ = DatagramSocket();
    if (socket_ && bind(socket_->GetHandle(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        socket_.reset();
    }
}

SingleInstance::~SingleInstance() {
    StopListening();
    if (socket_) unlinkat(folder_->GetHandle(), socketName_.constData(), 0);
}

void SingleInstance::PostStartMessage() const {
    const auto sender = DatagramSocket();
    if (!folder_ || !sender) return;
    const sockaddr_un address = SocketAddress(*folder_, socketName_);
    sendto(sender->GetHandle(), "!", 1, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

void SingleInstance::Listen(std::function<void()> onStartMessage) {
    if (!socket_) return;
    const int handle = socket_->GetHandle();
    notifier_ = std::make_unique<QSocketNotifier>(handle, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [handle, notify = std::move(onStartMessage)] {
        char message = 0;
        if (recv(handle, &message, 1, 0) > 0) notify();
    });
}

void SingleInstance::StopListening() {
    notifier_.reset();
}

}  // namespace qm

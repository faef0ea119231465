#include "platform/clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <map>
#include <utility>

namespace qm {
namespace {

const QMimeData& Offer() {
    static const QMimeData nothing;
    const QMimeData* offer = IEOpenClipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
    return offer ? *offer : nothing;
}

Bytes Encoded(const QImage& picture, const char* fileFormat) {
    QBuffer file;
    return picture.save(&file, fileFormat) ? ToBytes(AsBytes(file.data())) : Bytes();
}

}  // namespace

bool IEOpenClipboard() {
    constexpr int kAttempts = 10;
    constexpr unsigned long kPauseMs = 20;
    const auto reachable = [] {
        const auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        return application && application->thread() == QThread::currentThread() && application->clipboard();
    };
    for (int attempt = 1; !reachable(); ++attempt) {
        if (attempt == kAttempts) return false;
        QThread::msleep(kPauseMs);
    }
    return true;
}

QStringList IEClipboardFormatNames() {
    return Offer().formats();
}

QString IEFindClipboardFormat(const QString& name) {
    for (const QString& format : IEClipboardFormatNames()) {
        if (format.compare(name, Qt::CaseInsensitive) == 0) return format;
    }
    return {};
}

class ClipboardContent::Formats : public QMimeData {
public:
    void Defer(const QString& format, std::function<Bytes()> produce) {
        setData(format, {});
        producers_[format] = std::move(produce);
    }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override {
        if (const auto producer = producers_.extract(format)) produced_[format] = Produce(producer.mapped());
        const auto found = produced_.find(format);
        return found != produced_.end() ? found->second : QMimeData::retrieveData(format, type);
    }

private:
    // This runs inside the event loop, on behalf of another program: there is nobody to throw to.
    static QByteArray Produce(const std::function<Bytes()>& produce) {
        try {
            return ToByteArray(produce());
        } catch (const std::exception&) {
            return {};
        }
    }

    mutable std::map<QString, std::function<Bytes()>> producers_;
    mutable std::map<QString, QByteArray> produced_;
};

ClipboardContent::ClipboardContent() : data_(std::make_unique<Formats>()) {}

ClipboardContent::~ClipboardContent() = default;

void ClipboardContent::AddData(const QString& format, ByteView data) {
    data_->setData(format, ToByteArray(data));
}

void ClipboardContent::AddDeferredData(const QString& format, std::function<Bytes()> produce) {
    data_->Defer(format, std::move(produce));
}

void ClipboardContent::AddText(const QString& text) {
    data_->setText(text);
}

void ClipboardContent::AddPicture(const QImage& picture) {
    const QImage copy = picture.copy();  // the caller's image may only wrap a buffer that will not last
    data_->setImageData(copy);
    // Qt offers a picture in the file formats to other programs only, and this one may paste it too.
    AddDeferredData("image/png", [copy] { return Encoded(copy, "PNG"); });
    AddDeferredData("image/bmp", [copy] { return Encoded(copy, "BMP"); });
}

bool ClipboardContent::Publish() {
    if (!IEOpenClipboard()) return false;
    QGuiApplication::clipboard()->setMimeData(std::exchange(data_, std::make_unique<Formats>()).release());
    return true;
}

bool SetClipboardText(const QString& text) {
    ClipboardContent content;
    content.AddText(text);
    return content.Publish();
}

bool SetClipboardPicture(const QImage& picture) {
    ClipboardContent content;
    content.AddPicture(picture);
    return content.Publish();
}

bool ClipboardHasFormat(const QString& format) {
    return !IEFindClipboardFormat(format).isEmpty();
}

std::optional<Bytes> GetClipboardData(const QString& format) {
    const QString offered = IEFindClipboardFormat(format);
    if (offered.isEmpty()) return std::nullopt;
    return ToBytes(AsBytes(Offer().data(offered)));
}

QString GetClipboardText() {
    return Offer().text();
}

}  // namespace qm

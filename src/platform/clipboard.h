// The system clipboard: text, pictures, and blocks of bytes under a format name.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/bytes.h"

namespace qm {

// Whether the clipboard can be used: that takes a connection to the desktop, and the UI thread. It tries 10 times,
// 20 ms apart, before it gives up. Where it cannot, everything below behaves as for an empty clipboard that accepts
// nothing.
bool IEOpenClipboard();

// The names of the formats on offer.
QStringList IEClipboardFormatNames();

// The offered format of that name, compared without regard to case, in the owner's spelling; else an empty string.
QString IEFindClipboardFormat(const QString& name);

// One thing to be put on the clipboard, in as many formats as it has.
class ClipboardContent {
public:
    ClipboardContent();
    ~ClipboardContent();

    void AddData(const QString& format, ByteView data);
    // For a format that is costly to make: `produce` runs when it is first asked for. If it throws, the block is empty.
    void AddDeferredData(const QString& format, std::function<Bytes()> produce);
    void AddText(const QString& text);
    // Offered in the common picture formats, each encoded when it is first asked for.
    void AddPicture(const QImage& picture);

    // Replaces what the clipboard holds and leaves this object empty. False when the clipboard cannot be used.
    bool Publish();

private:
    class Formats;

    std::unique_ptr<Formats> data_;
};

bool SetClipboardText(const QString& text);
bool SetClipboardPicture(const QImage& picture);

bool ClipboardHasFormat(const QString& format);

// Nothing when the format is not on offer. The bytes come from another program: do not trust them.
std::optional<Bytes> GetClipboardData(const QString& format);
QString GetClipboardText();

}  // namespace qm

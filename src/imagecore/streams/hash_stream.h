// A stream that digests what is written to it.
#pragma once

#include <QCryptographicHash>
#include <memory>

#include "platform/io/stream.h"

namespace qm {

// On its own it can only be written to. With an inner stream to hold the bytes it can also seek and read.
class TIEHashStream : public TStream {
public:
    explicit TIEHashStream(QCryptographicHash::Algorithm algorithm, std::unique_ptr<TStream> inner = nullptr);

    std::size_t Read(ByteSpan buffer) override;
    std::size_t Write(ByteView data) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

    // Of all that was written, or of the inner stream as it is now.
    Bytes Digest();

private:
    QCryptographicHash hash_;
    std::unique_ptr<TStream> inner_;
};

}  // namespace qm

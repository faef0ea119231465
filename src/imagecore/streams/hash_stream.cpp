#include "imagecore/streams/hash_stream.h"

#include <utility>

namespace qm {

TIEHashStream::TIEHashStream(QCryptographicHash::Algorithm algorithm, std::unique_ptr<TStream> inner)
    : hash_(algorithm), inner_(std::move(inner)) {}

std::size_t TIEHashStream::Read(ByteSpan buffer) {
    if (!inner_) throw Exception("Read error. Hash stream not Buffered, please create Buffered stream.");
    return inner_->Read(buffer);
}

std::size_t TIEHashStream::Write(ByteView data) {
    if (inner_) return inner_->Write(data);
    hash_.addData(QByteArrayView(data.data(), std::ssize(data)));
    return data.size();
}

std::int64_t TIEHashStream::Seek(std::int64_t offset, SeekOrigin origin) {
    if (!inner_) throw Exception("Seek error. Hash stream not Buffered, please create Buffered stream.");
    return inner_->Seek(offset, origin);
}

Bytes TIEHashStream::Digest() {
    if (inner_) {
        const std::int64_t position = inner_->GetPosition();
        inner_->SetPosition(0);
        hash_.reset();
        hash_.addData(ToByteArray(inner_->ReadToEnd()));
        inner_->SetPosition(position);
    }
    return ToBytes(AsBytes(hash_.result()));
}

}  // namespace qm

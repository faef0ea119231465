#include "net/cipher/cryptography.h"

#include <bit>

#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr int kDefaultBufferSize = 2048;
constexpr int kSmallestBufferSize = 256;

}  // namespace

TCryptography::TCryptography(QString name, int blockSize, int keySize)
    : name_(std::move(name)),
      blockSize_(blockSize),
      bufferSize_(kDefaultBufferSize / blockSize * blockSize),
      key_(keySize) {}

void TCryptography::SetKey(const QByteArray& keyText) {
    const bool isNew = keyText != keyText_ && !keyText.isEmpty();
    keyText_ = keyText;
    if (!isNew) return;
    DeriveKey();
    KeySchedule(key_);
}

void TCryptography::SetBufferSize(int size) {
    bufferSize_ = std::max(size, kSmallestBufferSize) / blockSize_ * blockSize_;
}

void TCryptography::DeriveKey() {
    Bytes text = ToBytes(AsBytes(keyText_));
    for (std::size_t i = 0; text.size() % key_.size() != 0; ++i) text.push_back(text[i]);

    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint8_t* keyWord = &key_[i % key_.size()];
        const auto textWord = Load<std::uint32_t>(&text[i]);
        const auto turned = std::rotl(Load<std::uint32_t>(keyWord), static_cast<int>(textWord % 32));
        Store<std::uint32_t>(keyWord, turned ^ textWord);
    }
}

void TCryptography::EncryptString(QByteArray& text) const {
    ProcessString(text, &TCryptography::EncryptBlock);
}

void TCryptography::DecryptString(QByteArray& text) const {
    ProcessString(text, &TCryptography::DecryptBlock);
}

void TCryptography::EncryptStream(TStream& source, TStream& destination) const {
    ProcessChunks(source, destination, &TCryptography::EncryptBlock);
}

void TCryptography::DecryptStream(TStream& source, TStream& destination) const {
    ProcessChunks(source, destination, &TCryptography::DecryptBlock);
}

void TCryptography::ProcessString(QByteArray& text, BlockOperation operation) const {
    Bytes blocks = ToBytes(AsBytes(text));
    blocks.resize(InWholeBlocks(blocks.size()));
    ProcessBlocks(blocks, operation);
    text = ToByteArray(blocks);
}

void TCryptography::ProcessChunks(TStream& source, TStream& destination, BlockOperation operation) const {
    Bytes buffer(bufferSize_);
    while (const std::size_t count = source.Read(buffer)) {
        const ByteSpan blocks = ByteSpan(buffer).first(InWholeBlocks(count));
        std::ranges::fill(blocks.subspan(count), 0);
        ProcessBlocks(blocks, operation);
        destination.WriteBuffer(blocks);
    }
}

void TCryptography::ProcessBlocks(ByteSpan blocks, BlockOperation operation) const {
    for (; !blocks.empty(); blocks = blocks.subspan(blockSize_)) (this->*operation)(blocks.first(blockSize_));
}

std::size_t TCryptography::InWholeBlocks(std::size_t size) const {
    return CeilDiv(size, blockSize_) * blockSize_;
}

}  // namespace qm

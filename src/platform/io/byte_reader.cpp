#include "platform/io/byte_reader.h"

namespace qm {
namespace {

constexpr std::int64_t kReadAhead = 32 * 1024;

}  // namespace

ByteReader::ByteReader(ByteView data, ByteOrder order)
    : Order(order), size_(std::ssize(data)), loaded_(data), window_(data), windowEnd_(size_) {}

ByteReader::ByteReader(TStream& stream, ByteOrder order)
    : Order(order),
      stream_(&stream),
      origin_(stream.GetPosition()),
      size_(std::max<std::int64_t>(stream.GetSize() - origin_, 0)) {}

ByteReader::~ByteReader() {
    try {
        if (stream_) stream_->SetPosition(origin_ + Position());
    } catch (const std::exception&) {
        // A stream that can no longer seek will fail its next user just as loudly.
    }
}

void ByteReader::Seek(std::int64_t position) {
    if (position < 0 || position > size_) throw TruncatedInput("The file points beyond its end");
    const std::int64_t tail = windowEnd_ - position;
    if (tail >= 0 && tail <= std::ssize(loaded_)) {
        window_ = loaded_.last(tail);
    } else {
        window_ = loaded_ = {};
        windowEnd_ = position;
    }
}

void ByteReader::Skip(std::int64_t count) {
    if (count > Remaining()) throw TruncatedInput();
    Seek(Position() + count);
}

void ByteReader::Require(std::int64_t count) const {
    if (count < 0 || count > Remaining()) throw TruncatedInput();
}

ByteView ByteReader::Peek(std::int64_t count) {
    count = std::clamp<std::int64_t>(count, 0, Remaining());
    if (count > std::ssize(window_)) Refill(count);
    return window_.first(count);
}

void ByteReader::Read(ByteSpan buffer) {
    Require(std::ssize(buffer));
    while (!buffer.empty()) {
        const ByteView chunk = View(std::min(std::ssize(buffer), window_.empty() ? kReadAhead : std::ssize(window_)));
        std::ranges::copy(chunk, buffer.begin());
        buffer = buffer.subspan(chunk.size());
    }
}

std::size_t ByteReader::ReadSome(ByteSpan buffer) {
    const std::size_t count = std::min<std::size_t>(buffer.size(), Remaining());
    Read(buffer.first(count));
    return count;
}

bool ByteReader::Accept(std::string_view signature) {
    if (AsChars(Peek(std::ssize(signature))) != signature) return false;
    Skip(std::ssize(signature));
    return true;
}

// Without a stream the window already reaches the end of the input, so Require throws.
void ByteReader::Refill(std::int64_t count) {
    Require(count);
    windowEnd_ = Position();
    window_ = loaded_ = {};

    buffer_.resize(std::min(std::max(count, kReadAhead), Remaining()));
    stream_->SetPosition(origin_ + windowEnd_);
    window_ = loaded_ = ByteView(buffer_).first(stream_->Read(buffer_));
    windowEnd_ += std::ssize(window_);
    if (std::ssize(window_) < count) throw TruncatedInput();
}

}  // namespace qm

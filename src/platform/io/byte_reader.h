// The checked reader through which every parser sees its input.
#pragma once

#include <cstdint>

#include "platform/bytes.h"
#include "platform/io/stream.h"

namespace qm {

// Reading, skipping or seeking outside the input throws TruncatedInput.
class ByteReader {
public:
    // The bytes must outlive the reader.
    explicit ByteReader(ByteView data, ByteOrder order = ByteOrder::Little);

    // Reads from where the stream stands, which is the reader's position 0, to its end. The stream needs a size and
    // is read ahead: leave it alone until the destructor has put it just behind the last byte consumed.
    explicit ByteReader(TStream& stream, ByteOrder order = ByteOrder::Little);

    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;
    ~ByteReader();

    ByteOrder Order;

    std::int64_t Size() const { return size_; }
    std::int64_t Position() const { return windowEnd_ - std::ssize(window_); }
    std::int64_t Remaining() const { return size_ - Position(); }
    bool AtEnd() const { return Remaining() == 0; }

    void Seek(std::int64_t position);
    void Skip(std::int64_t count);
    // Throws unless that many bytes remain. Call it before allocating for a count that the input announces.
    void Require(std::int64_t count) const;

    template <Scalar T>
    T Get() {
        return Load<T>(View(sizeof(T)).data(), Order);
    }
    std::uint8_t U8() { return Get<std::uint8_t>(); }
    std::uint16_t U16() { return Get<std::uint16_t>(); }
    std::uint32_t U32() { return Get<std::uint32_t>(); }
    std::uint64_t U64() { return Get<std::uint64_t>(); }
    std::int8_t I8() { return Get<std::int8_t>(); }
    std::int16_t I16() { return Get<std::int16_t>(); }
    std::int32_t I32() { return Get<std::int32_t>(); }
    std::int64_t I64() { return Get<std::int64_t>(); }
    float F32() { return Get<float>(); }
    double F64() { return Get<double>(); }
    bool Bool() { return Get<bool>(); }

    // The next bytes without a copy. Over a stream the view lasts only until the reader's next call.
    ByteView View(std::int64_t count) {
        if (static_cast<std::uint64_t>(count) > window_.size()) [[unlikely]]
            Refill(count);
        const ByteView bytes = window_.first(count);
        window_ = window_.subspan(count);
        return bytes;
    }
    // As View, but consumes nothing, and is shorter where the input ends.
    ByteView Peek(std::int64_t count);

    Bytes ReadBytes(std::int64_t count) { return ToBytes(View(count)); }
    void Read(ByteSpan buffer);
    // Answers how much of the buffer the input could fill.
    std::size_t ReadSome(ByteSpan buffer);

    // Consumes the signature if the input goes on with it.
    bool Accept(std::string_view signature);

private:
    void Refill(std::int64_t count);

    TStream* stream_ = nullptr;
    std::int64_t origin_ = 0;  // of position 0 in the stream
    std::int64_t size_ = 0;
    Bytes buffer_;
    ByteView loaded_;             // what is in memory: the whole input, or the buffer
    ByteView window_;             // the unread tail of loaded_
    std::int64_t windowEnd_ = 0;  // position just behind both
};

}  // namespace qm

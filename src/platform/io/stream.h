// The byte stream that every reader and writer works on.
#pragma once

#include <cstdint>

#include "platform/bytes.h"
#include "platform/errors.h"

namespace qm {

enum class SeekOrigin : std::uint8_t { Begin, Current, End };

class TStream {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream() = default;

    // Both answer the number of bytes moved, which falls short only at the end of the stream or of its room.
    virtual std::size_t Read(ByteSpan buffer) = 0;
    virtual std::size_t Write(ByteView data) = 0;

    // Answers the new position.
    virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;

    virtual std::int64_t GetSize();
    // Only streams that own their storage can do this; the others throw EStreamError.
    virtual void SetSize(std::int64_t size);

    std::int64_t GetPosition() { return Seek(0, SeekOrigin::Current); }
    void SetPosition(std::int64_t position) { Seek(position, SeekOrigin::Begin); }

    // All or nothing: these throw TruncatedInput and EWriteError.
    void ReadBuffer(ByteSpan buffer);
    void WriteBuffer(ByteView data);
    void CopyFrom(TStream& source, std::int64_t count);

    // Memory grows with what really arrives, so the count may come from a hostile file.
    Bytes ReadBytes(std::size_t count);
    Bytes ReadToEnd();

    template <Scalar T>
    T ReadValue(ByteOrder order = ByteOrder::Little) {
        std::array<std::uint8_t, sizeof(T)> raw;
        ReadBuffer(raw);
        return Load<T>(raw.data(), order);
    }

    template <Scalar T>
    void WriteValue(std::type_identity_t<T> value, ByteOrder order = ByteOrder::Little) {
        std::array<std::uint8_t, sizeof(T)> raw;
        Store<T>(raw.data(), value, order);
        WriteBuffer(raw);
    }

protected:
    // Where a seek leads in a stream of that position and size; never before the beginning.
    static std::int64_t SeekTarget(std::int64_t offset, SeekOrigin origin, std::int64_t position, std::int64_t size);
};

}  // namespace qm

// Streams that deflate into, and inflate from, another stream in the zlib format (RFC 1950).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/io/stream.h"

struct z_stream_s;

namespace qm {

struct EZLibError : Exception {
    using Exception::Exception;
};

struct EZCompressionError : EZLibError {
    using EZLibError::EZLibError;
};

struct EZDecompressionError : EZLibError {
    using EZLibError::EZLibError;
};

// These pass a result of zlib through, or throw its text when it is a failure.
int ZCompressCheck(int code);
int ZDecompressCheck(int code);

enum TZCompressionLevel : std::uint8_t { zcNone, zcFastest, zcDefault, zcMax };

// The wrapped stream must outlive this one. Others may move it between calls.
class TCustomZStream : public TStream {
public:
    ~TCustomZStream() override;

    // After each block of 64 KB that has gone to, or come from, the wrapped stream.
    std::function<void()> OnProgress;

protected:
    explicit TCustomZStream(TStream& stream);

    // The wrapped stream, put back where this one left it.
    TStream& Resume();
    void DoProgress() const;

    TStream& stream_;
    std::int64_t streamPos_;
    std::unique_ptr<z_stream_s> zlib_;
    Bytes buffer_;  // compressed bytes
};

class TZCompressionStream : public TCustomZStream {
public:
    explicit TZCompressionStream(TStream& target, TZCompressionLevel level = zcDefault);
    ~TZCompressionStream() override;

    // Throws.
    std::size_t Read(ByteSpan buffer) override;
    std::size_t Write(ByteView data) override;
    // Moves nowhere: answers the number of bytes written so far.
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

    // Writes the end of the compressed data. Every writer calls it: the destructor would too, but cannot
    // report a failure.
    void Finish();

private:
    void FlushBuffer();

    bool finished_ = false;
};

// With the last byte of the data read, the wrapped stream stands just behind the compressed bytes.
class TZDecompressionStream : public TCustomZStream {
public:
    explicit TZDecompressionStream(TStream& source);
    ~TZDecompressionStream() override;

    // Falls short at the end of the data, and where the source breaks off.
    std::size_t Read(ByteSpan buffer) override;
    // Throws.
    std::size_t Write(ByteView data) override;
    // Goes forward, to the very start or to the very end; anything else throws.
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

    // The end mark has been read and the checksum was right.
    bool IsComplete() const { return complete_; }

private:
    void Inflate();
    void FillBuffer();
    void Rewind();
    std::int64_t Skip(std::int64_t count);

    std::int64_t startPos_;
    bool complete_ = false;
};

// Inflates a whole block; one that breaks off throws. `estimate` is a guess at the size of the result.
Bytes ZDecompressBuffer(ByteView compressed, std::size_t estimate = 0);

}  // namespace qm

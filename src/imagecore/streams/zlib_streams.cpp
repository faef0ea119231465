#include "imagecore/streams/zlib_streams.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <exception>
#include <limits>

#include "imagecore/streams/simple_streams.h"

namespace qm {
namespace {

constexpr std::size_t kBufferSize = 65'536;
constexpr std::size_t kLargestTransfer = std::numeric_limits<uInt>::max();  // zlib counts in 32 bits
constexpr const char* kInvalidOperation = "Invalid ZStream operation!";

int ToZlibLevel(TZCompressionLevel level) {
    constexpr std::array kLevels{Z_NO_COMPRESSION, Z_BEST_SPEED, Z_DEFAULT_COMPRESSION, Z_BEST_COMPRESSION};
    return level < kLevels.size() ? kLevels[level] : Z_DEFAULT_COMPRESSION;
}

void SetInput(z_stream& zlib, ByteView data) {
    zlib.next_in = data.data();
    zlib.avail_in = static_cast<uInt>(data.size());
}

void SetOutput(z_stream& zlib, ByteSpan room) {
    zlib.next_out = room.data();
    zlib.avail_out = static_cast<uInt>(room.size());
}

}  // namespace

int ZCompressCheck(int code) {
    if (code < 0) throw EZCompressionError(zError(code));
    return code;
}

int ZDecompressCheck(int code) {
    if (code < 0 || code == Z_NEED_DICT) throw EZDecompressionError(zError(code));
    return code;
}

TCustomZStream::TCustomZStream(TStream& stream)
    : stream_(stream), streamPos_(stream.GetPosition()), zlib_(std::make_unique<z_stream>()), buffer_(kBufferSize) {}

TCustomZStream::~TCustomZStream() = default;

TStream& TCustomZStream::Resume() {
    if (stream_.GetPosition() != streamPos_) stream_.SetPosition(streamPos_);
    return stream_;
}

void TCustomZStream::DoProgress() const {
    if (OnProgress) OnProgress();
}

TZCompressionStream::TZCompressionStream(TStream& target, TZCompressionLevel level) : TCustomZStream(target) {
    ZCompressCheck(deflateInit(zlib_.get(), ToZlibLevel(level)));
    SetOutput(*zlib_, buffer_);
}

TZCompressionStream::~TZCompressionStream() {
    try {
        Finish();
    } catch (const std::exception&) {
        // Whoever cares about the outcome has called Finish.
    }
    deflateEnd(zlib_.get());
}

std::size_t TZCompressionStream::Read(ByteSpan) {
    throw EZCompressionError(kInvalidOperation);
}

std::size_t TZCompressionStream::Write(ByteView data) {
    if (finished_) throw EZCompressionError(kInvalidOperation);
    for (ByteView rest = data; !rest.empty();) {
        const ByteView piece = rest.first(std::min(rest.size(), kLargestTransfer));
        SetInput(*zlib_, piece);
        ZCompressCheck(deflate(zlib_.get(), Z_NO_FLUSH));
        rest = rest.subspan(piece.size() - zlib_->avail_in);
        SetInput(*zlib_, {});
        if (zlib_->avail_out == 0) {
            FlushBuffer();
            DoProgress();
        }
    }
    return data.size();
}

std::int64_t TZCompressionStream::Seek(std::int64_t, SeekOrigin) {
    return static_cast<std::int64_t>(zlib_->total_in);
}

void TZCompressionStream::Finish() {
    if (finished_) return;
    finished_ = true;
    for (int result = Z_OK; result != Z_STREAM_END;) {
        result = ZCompressCheck(deflate(zlib_.get(), Z_FINISH));
        FlushBuffer();
    }
}

void TZCompressionStream::FlushBuffer() {
    const ByteView block = ByteView(buffer_).first(buffer_.size() - zlib_->avail_out);
    Resume().WriteBuffer(block);
    streamPos_ += std::ssize(block);
    SetOutput(*zlib_, buffer_);
}

TZDecompressionStream::TZDecompressionStream(TStream& source) : TCustomZStream(source), startPos_(streamPos_) {
    ZDecompressCheck(inflateInit(zlib_.get()));
}

TZDecompressionStream::~TZDecompressionStream() {
    inflateEnd(zlib_.get());
}

std::size_t TZDecompressionStream::Read(ByteSpan buffer) {
    std::size_t done = 0;
    while (done < buffer.size() && !complete_) {
        const ByteSpan room = buffer.subspan(done, std::min(buffer.size() - done, kLargestTransfer));
        SetOutput(*zlib_, room);
        Inflate();
        done += room.size() - zlib_->avail_out;
        if (zlib_->avail_out > 0) break;
    }
    return done;
}

// With the output full it still goes on until input is left over: the end mark may lie in the next block,
// and a caller that reads exactly what was written never asks again.
void TZDecompressionStream::Inflate() {
    do {
        if (zlib_->avail_in == 0) FillBuffer();
        const int result = inflate(zlib_.get(), Z_NO_FLUSH);
        if (result == Z_BUF_ERROR) return;  // out of input, or out of room
        complete_ = ZDecompressCheck(result) == Z_STREAM_END;
    } while (!complete_ && (zlib_->avail_out > 0 || zlib_->avail_in == 0));

    if (complete_) {
        streamPos_ -= zlib_->avail_in;
        SetInput(*zlib_, {});
        Resume();
    }
}

void TZDecompressionStream::FillBuffer() {
    const ByteView block = ByteView(buffer_).first(Resume().Read(buffer_));
    SetInput(*zlib_, block);
    streamPos_ += std::ssize(block);
    if (!block.empty()) DoProgress();
}

std::size_t TZDecompressionStream::Write(ByteView) {
    throw EZDecompressionError(kInvalidOperation);
}

std::int64_t TZDecompressionStream::Seek(std::int64_t offset, SeekOrigin origin) {
    const auto position = static_cast<std::int64_t>(zlib_->total_out);
    if (origin == SeekOrigin::Begin && offset == 0) {
        Rewind();
    } else if (origin == SeekOrigin::End && offset == 0) {
        Skip(std::numeric_limits<std::int64_t>::max());
    } else {
        const std::int64_t here = origin == SeekOrigin::Begin ? position : 0;
        if (origin == SeekOrigin::End || offset < here) throw EZDecompressionError(kInvalidOperation);
        if (Skip(offset - here) < offset - here) throw TruncatedInput();
    }
    return static_cast<std::int64_t>(zlib_->total_out);
}

void TZDecompressionStream::Rewind() {
    ZDecompressCheck(inflateReset(zlib_.get()));
    SetInput(*zlib_, {});
    complete_ = false;
    streamPos_ = startPos_;
    Resume();
}

// Answers how far it came.
std::int64_t TZDecompressionStream::Skip(std::int64_t count) {
    std::array<std::uint8_t, 8192> scratch;
    std::int64_t skipped = 0;
    while (skipped < count) {
        const std::size_t step = Read(ByteSpan(scratch).first(std::min(count - skipped, std::ssize(scratch))));
        if (step == 0) break;
        skipped += static_cast<std::int64_t>(step);
    }
    return skipped;
}

Bytes ZDecompressBuffer(ByteView compressed, std::size_t estimate) {
    constexpr std::size_t kBestDeflateRatio = 1032;  // bounds an estimate that comes from a hostile file
    constexpr std::size_t kLeastGrowth = 256;

    TIEMemStream source(compressed);
    TZDecompressionStream inflater(source);
    Bytes result(std::min(estimate, compressed.size() * kBestDeflateRatio));
    std::size_t size = inflater.Read(result);
    while (size == result.size() && !inflater.IsComplete()) {
        result.resize(size + std::max({size, compressed.size(), kLeastGrowth}));
        size += inflater.Read(ByteSpan(result).subspan(size));
    }
    if (!inflater.IsComplete()) throw EZDecompressionError(zError(Z_BUF_ERROR));
    result.resize(size);
    return result;
}

}  // namespace qm

#include "specialformats/jpeg2000/jpeg2000_codec.h"

#include "formats/common/reading.h"

namespace qm::jpeg2000 {
namespace {

constexpr OPJ_SIZE_T kBufferSize = 64 * 1024;
constexpr OPJ_SIZE_T kNoMoreBytes = -1;

// No exception may pass through the codec's frames.
template <typename Result>
Result OrElse(Result failure, auto action) noexcept {
    try {
        return action();
    } catch (const std::exception&) {
        return failure;
    }
}

}  // namespace

void UseAllProcessors(opj_codec_t* codec) {
    opj_codec_set_threads(codec, opj_get_num_cpus());
}

CodecErrors::CodecErrors(opj_codec_t* codec) {
    opj_set_error_handler(codec, Hear, this);
}

QString CodecErrors::Explain(const QString& failure) const {
    const QString words = QString::fromUtf8(first_).trimmed();
    return words.isEmpty() ? failure : failure + ": " + words;
}

void CodecErrors::Hear(const char* message, void* self) {
    OrElse(0, [&] {
        std::string& first = static_cast<CodecErrors*>(self)->first_;
        if (first.empty() && message) first = message;
        return 0;
    });
}

CodecStream::CodecStream(TStream& stream, Direction direction)
    : stream_(stream), origin_(stream.GetPosition()), handle_(opj_stream_create(kBufferSize, direction == Reading)) {
    if (!handle_) throw EOutOfMemory();
    opj_stream_set_user_data(Get(), this, nullptr);
    opj_stream_set_user_data_length(Get(), RemainingBytes(stream));
    opj_stream_set_read_function(Get(), Jpeg2000StreamRead);
    opj_stream_set_write_function(Get(), Jpeg2000StreamWrite);
    opj_stream_set_skip_function(Get(), Jpeg2000StreamSkip);
    opj_stream_set_seek_function(Get(), Jpeg2000StreamSeek);
}

OPJ_SIZE_T CodecStream::Jpeg2000StreamRead(void* buffer, OPJ_SIZE_T count, void* self) {
    return OrElse(kNoMoreBytes, [&] {
        const std::size_t read =
            static_cast<CodecStream*>(self)->stream_.Read({static_cast<std::uint8_t*>(buffer), count});
        return read > 0 ? read : kNoMoreBytes;
    });
}

OPJ_SIZE_T CodecStream::Jpeg2000StreamWrite(void* buffer, OPJ_SIZE_T count, void* self) {
    return OrElse(kNoMoreBytes, [&] {
        static_cast<CodecStream*>(self)->stream_.WriteBuffer({static_cast<std::uint8_t*>(buffer), count});
        return count;
    });
}

OPJ_OFF_T CodecStream::Jpeg2000StreamSkip(OPJ_OFF_T count, void* self) {
    return OrElse(OPJ_OFF_T{-1}, [&] {
        static_cast<CodecStream*>(self)->stream_.Seek(count, SeekOrigin::Current);
        return count;
    });
}

OPJ_BOOL CodecStream::Jpeg2000StreamSeek(OPJ_OFF_T position, void* self) {
    CodecStream& codecStream = *static_cast<CodecStream*>(self);
    return OrElse(OPJ_FALSE, [&] {
        codecStream.stream_.SetPosition(codecStream.origin_ + position);
        return OPJ_TRUE;
    });
}

}  // namespace qm::jpeg2000

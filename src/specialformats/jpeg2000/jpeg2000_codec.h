// OpenJPEG's objects, owned, and its view of one of our streams.
#pragma once

#include <openjpeg.h>

#include <string>

#include "platform/scoped.h"
#include "specialformats/jpeg2000/jpeg2000_format.h"

namespace qm::jpeg2000 {

using Image = CHandle<opj_image_t, opj_image_destroy>;
using Codec = CHandle<opj_codec_t, opj_destroy_codec>;

inline OPJ_CODEC_FORMAT CodecFormat(Jpeg2000Container container) {
    return container == Jpeg2000Container::Jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K;
}

// Between the codec's set-up and its first use.
void UseAllProcessors(opj_codec_t* codec);

// The first error that a codec reports, kept for the reason of its failure. Must outlive every call of the codec
// but the one that destroys it.
class CodecErrors {
public:
    explicit CodecErrors(opj_codec_t* codec);
    CodecErrors(const CodecErrors&) = delete;
    CodecErrors& operator=(const CodecErrors&) = delete;

    // `failure`, followed by the codec's own words where it had any.
    QString Explain(const QString& failure) const;

private:
    static void Hear(const char* message, void* self);

    std::string first_;
};

// The codec's position 0 is where the stream stands now. An exception of the stream reaches the codec as a failure.
class CodecStream {
public:
    enum Direction : bool { Writing, Reading };

    CodecStream(TStream& stream, Direction direction);
    CodecStream(const CodecStream&) = delete;
    CodecStream& operator=(const CodecStream&) = delete;

    opj_stream_t* Get() const { return handle_.get(); }

private:
    static OPJ_SIZE_T Jpeg2000StreamRead(void* buffer, OPJ_SIZE_T count, void* self);
    static OPJ_SIZE_T Jpeg2000StreamWrite(void* buffer, OPJ_SIZE_T count, void* self);
    static OPJ_OFF_T Jpeg2000StreamSkip(OPJ_OFF_T count, void* self);
    static OPJ_BOOL Jpeg2000StreamSeek(OPJ_OFF_T position, void* self);

    TStream& stream_;
    std::int64_t origin_;
    CHandle<opj_stream_t, opj_stream_destroy> handle_;
};

}  // namespace qm::jpeg2000

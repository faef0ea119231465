// The frames of those AVI files that GStreamer gets wrong: uncompressed ones of 16 bits or fewer, which it refuses or
// shows without their palette; grey ones, whose rows it takes to be padded; and motion JPEG, which it shows wrong for
// most samplings but 4:2:0 and for sizes that are not whole blocks.
#pragma once

#include <QSize>
#include <memory>

#include "imageio/video/avi_header.h"
#include "platform/io/file_stream.h"

namespace qm {

class ByteReader;
class TIEBitmap;

class AviFrames {
public:
    // Null for a file of any other kind, and for one without a frame.
    static std::unique_ptr<AviFrames> Open(const QString& fileName);
    // Throws EFOpenError or EReadError.
    AviFrames(const QString& fileName, AviStreamInfo stream);

    const AviStreamInfo Stream;
    const QSize FrameSize;

    // False, leaving the bitmap alone, when the frame is missing or damaged.
    bool Read(int index, TIEBitmap& bitmap);

private:
    Bytes FormatAt(ByteReader& in, std::int64_t position) const;

    TFileStream file_;
    AviStreamChunks chunks_;
};

}  // namespace qm

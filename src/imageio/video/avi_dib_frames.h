// The frames of an uncompressed AVI file of 16 bits or fewer, which GStreamer refuses or shows without their palette.
#pragma once

#include <QSize>
#include <memory>

#include "imageio/video/avi_header.h"
#include "platform/io/file_stream.h"

namespace qm {

class ByteReader;
class TIEBitmap;

class AviDibFrames {
public:
    // Null for a file of any other kind, and for one without a frame.
    static std::unique_ptr<AviDibFrames> Open(const QString& fileName);
    // Throws EFOpenError or EReadError.
    AviDibFrames(const QString& fileName, AviStreamInfo stream);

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

// One way to read and write the frames of several containers: HD Photo, TIFF, GIF, JPEG, BMP, PNG and, read only, ICO.
#pragma once

#include "formats/common/format_routines.h"
#include "formats/hdphoto/jxr_codec.h"
#include "imagecore/bitmap/bitmap.h"

namespace qm {

struct FrameContainer;

class TIEWICReader {
public:
    // False for another format id, or for content that is not of this format. The stream must last until Close.
    bool Open(TStream& stream, TIEFileFormatId id);
    void Close() { *this = {}; }

    int GetFrameCount() const { return frameCount_; }

    // Delivers the transparency of HD Photo frames alone, and colours as ie24RGB unless there are no parameters or they
    // ask for the native pixel format. Without a bitmap it fills the parameters only. Every failure sets the abort
    // flag.
    void ReadFrame(int index, TIEBitmap* bitmap, TIOParamsVals* params, TIEProgressState& progress);

    // Of the frame read last; 0 before.
    int GetFrameWidth() const { return frameSize_.width(); }
    int GetFrameHeight() const { return frameSize_.height(); }

private:
    TStream* stream_ = nullptr;
    std::int64_t start_ = 0;
    const FrameContainer* container_ = nullptr;
    int frameCount_ = 0;
    QSize frameSize_{0, 0};
};

class TIEWICWriter {
public:
    // False for a format id that cannot be written. The stream must last until Close.
    bool Open(TStream& stream, TIEFileFormatId id);
    void Close() { container_ = nullptr; }

    // Writes a file of this one frame. Parameters, if there are any, first set the resolution and the quality of
    // Options.
    bool WriteFrame(const TIEBitmap& bitmap, const TIOParamsVals* params);

    jxr::EncoderOptions Options;
    TIETiffCompression TiffCompressionMethod = TIETiffCompression::Uncompressed;

private:
    TStream* stream_ = nullptr;
    const FrameContainer* container_ = nullptr;
};

}  // namespace qm

// The lossless process of JPEG (T.81 Annex H): one frame in one Huffman-coded scan.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "specialformats/losslessjpeg/difference_table.h"

namespace qm {

struct LosslessJpegHeader {
    int Precision = 0;
    int Width = 0;  // in pixels, each of which has a sample of every component
    int Height = 0;
    int ComponentCount = 0;
    int Predictor = 0;
    int PointTransform = 0;
    int RestartInterval = 0;              // in pixels; 0 for none
    std::vector<DifferenceTable> Tables;  // one for each component
};

// Everything here throws CorruptInput or TruncatedInput for bad data.

// The headers, from the start of image in front of the reader to the scan, in big-endian order. Leaves the reader at
// the first byte of the coded data.
LosslessJpegHeader ReadLosslessJpegHeader(ByteReader& in);

class LosslessJpegDecoder {
public:
    // Reads the headers, and makes sure that the data is long enough for a frame of that size. It begins with the
    // start of image, may go on behind the frame, and must outlive the decoder.
    explicit LosslessJpegDecoder(ByteView data);
    LosslessJpegDecoder(const LosslessJpegDecoder&) = delete;
    LosslessJpegDecoder& operator=(const LosslessJpegDecoder&) = delete;

    const LosslessJpegHeader& GetHeader() const { return header_; }

    // The next row, its components interleaved. The samples last until the next call.
    std::span<const std::uint16_t> DecodeRow();

    // In place of DecodeRow, for formats that predict in a way of their own and have no restart intervals.
    int DecodeDiff(int component) { return header_.Tables[component].DecodeDiff(bits_); }
    // Whether more has been decoded than the scan holds.
    bool IsOverrun() const { return bits_.IsOverrun(); }

private:
    void BeginInterval();
    int Predict(std::size_t sample) const;

    LosslessJpegHeader header_;
    ByteView laterIntervals_;
    Bytes interval_;  // without its stuffed zeros
    tiff::BitReader bits_{{}};
    int pixelsInInterval_ = 0;
    bool isFirstPixel_ = true;  // of the interval
    bool isFirstLine_ = true;
    std::vector<std::uint16_t> row_;
    std::vector<std::uint16_t> rowAbove_;
    std::vector<std::uint16_t> output_;
};

}  // namespace qm

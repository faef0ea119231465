#include "specialformats/dicom/dicom_rle.h"

#include "formats/common/reading.h"
#include "formats/tiff/pack_bits.h"

namespace qm::dicom {
namespace {

// Where the data ends early, the rest of the segment is zero.
Bytes DicomReadPackBitsSegment(ByteView packets, std::size_t size) {
    Bytes segment(size);
    TiffPackBitsDecodeRow(packets, segment);
    return segment;
}

}  // namespace

// Each byte of each sample has a segment of its own, the most significant first.
Samples DecodeRleSamples(ByteView frame, const TDICOMContext& context, TIEProgressState& progress) {
    constexpr double kMaxPixelsPerByte = 64;
    RequirePlausibleSize(context.Size, std::ssize(frame), kMaxPixelsPerByte);
    ByteReader header(frame);
    header.Skip(4);  // the number of segments

    const int step = context.SamplesPerPixel;
    const int segmentCount = step * context.BytesPerSample();
    Samples samples(SampleCount(context));
    progress.Begin(segmentCount);
    for (int segment = 0; segment < segmentCount && !progress.Aborted(); ++segment) {
        const std::size_t offset = header.U32();
        if (offset == 0 || offset >= frame.size()) throw CorruptInput("An RLE segment is missing");
        std::size_t index = segment / context.BytesPerSample();
        for (const std::uint8_t byte : DicomReadPackBitsSegment(frame.subspan(offset), samples.size() / step)) {
            samples[index] = samples[index] << 8 | byte;
            index += step;
        }
        progress.Advance();
    }
    return samples;
}

}  // namespace qm::dicom

#include "specialformats/dicom/dicom_rle.h"

#include "formats/common/reading.h"
#include "formats/tiff/pack_bits.h"

namespace qm::dicom {
namespace {

// A segment whose data end before it is whole would leave samples that the file does not hold.
Bytes DicomReadPackBitsSegment(ByteView packets, std::size_t size) {
    Bytes segment(size);
    if (TiffPackBitsDecodeRow(packets, segment) < size) throw CorruptInput("An RLE segment ends early");
    return segment;
}

// Each segment ends where the next begins, the last with the frame (PS3.5 G.5).
std::vector<ByteView> SplitSegments(ByteView frame, int count) {
    ByteReader header(frame);
    header.Skip(4);  // the number of segments
    std::vector<std::size_t> offsets(count);
    for (std::size_t& offset : offsets) offset = header.U32();
    offsets.push_back(frame.size());
    std::vector<ByteView> segments;
    for (int i = 0; i < count; ++i) {
        if (offsets[i] == 0 || offsets[i] >= offsets[i + 1]) throw CorruptInput("An RLE segment is missing");
        segments.push_back(frame.subspan(offsets[i], offsets[i + 1] - offsets[i]));
    }
    return segments;
}

}  // namespace

// Each byte of each sample has a segment of its own, the most significant first.
Samples DecodeRleSamples(ByteView frame, const TDICOMContext& context, TIEProgressState& progress) {
    constexpr double kMaxPixelsPerByte = 64;
    RequirePlausibleSize(context.Size, std::ssize(frame), kMaxPixelsPerByte);
    const int step = context.SamplesPerPixel;
    const int segmentCount = step * context.BytesPerSample();
    const std::vector<ByteView> segments = SplitSegments(frame, segmentCount);
    Samples samples(SampleCount(context));
    // One segment is expanded at a time.
    const LoadBudget::Share expanded =
        LoadBudget::Current().Take(LoadPart::Expansion, static_cast<double>(samples.size()) / step,
                                   DescribeSize(context.Size) + " in RLE segments");
    progress.Begin(segmentCount);
    for (int segment = 0; segment < segmentCount && !progress.Aborted(); ++segment) {
        std::size_t index = segment / context.BytesPerSample();
        for (const std::uint8_t byte : DicomReadPackBitsSegment(segments[segment], samples.size() / step)) {
            samples[index] = samples[index] << 8 | byte;
            index += step;
        }
        progress.Advance();
    }
    NarrowWordsToBytes(samples, context);
    return samples;
}

}  // namespace qm::dicom

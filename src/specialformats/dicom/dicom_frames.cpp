#include "specialformats/dicom/dicom_frames.h"

#include "formats/common/reading.h"
#include "formats/tiff/pack_bits.h"
#include "platform/arithmetic.h"
#include "specialformats/losslessjpeg/lossless_jpeg.h"

namespace qm::dicom {
namespace {

std::size_t SampleCount(const TDICOMContext& context) {
    return CheckedSize(context.Size.width(), context.Size.height(), context.SamplesPerPixel);
}

// Leaves the reader at the item's value.
std::uint32_t ReadItemLength(ByteReader& in) {
    if (ReadTag(in) != kItemTag) throw CorruptInput("An item of the pixel data is missing");
    return in.U32();
}

bool ItemFollows(ByteReader& in) {
    using namespace std::string_view_literals;
    return StartsWith(in.Peek(4), "\xFE\xFF\x00\xE0"sv);
}

// At least one item, and those that follow it in front of `end`.
Bytes JoinItems(ByteReader& in, std::int64_t end) {
    Bytes joined;
    do {
        const ByteView fragment = in.View(ReadItemLength(in));
        joined.insert(joined.end(), fragment.begin(), fragment.end());
    } while (in.Position() < end && ItemFollows(in));
    return joined;
}

// Where the data ends early, the rest of the segment is zero.
Bytes DicomReadPackBitsSegment(ByteView packets, std::size_t size) {
    Bytes segment(size);
    TiffPackBitsDecodeRow(packets, segment);
    return segment;
}

}  // namespace

std::optional<Bytes> ReadEncapsulatedFrame(ByteReader& in, int frame, int frameCount) {
    if (!ItemFollows(in)) return std::nullopt;
    in.Order = ByteOrder::Little;
    const Bytes table = in.ReadBytes(ReadItemLength(in));
    const std::int64_t firstItem = in.Position();
    if (table.empty()) {
        for (int skipped = 0; skipped < frame; ++skipped) in.Skip(ReadItemLength(in));
        return JoinItems(in, frameCount == 1 ? in.Size() : 0);
    }
    ByteReader offsets(table);
    offsets.Skip(CheckedSize(frame, 4));
    in.Seek(firstItem + offsets.U32());
    const bool isLast = frame == frameCount - 1 || offsets.AtEnd();
    return JoinItems(in, isLast ? in.Size() : firstItem + offsets.U32());
}

Samples ReadNativeSamples(ByteReader& in, const TDICOMContext& context, int frame, TIEProgressState& progress) {
    constexpr std::int64_t kToleratedShortfall = 2;
    const int sampleSize = context.BytesPerSample();
    const std::int64_t frameSize = CheckedSize(SampleCount(context), sampleSize);
    if (context.Syntax == TransferSyntax::Native) in.Skip(CheckedSize(frame, frameSize));
    if (frameSize > in.Remaining() + kToleratedShortfall) throw TruncatedInput();

    const int planeCount = context.PlanarConfiguration == 1 ? context.SamplesPerPixel : 1;
    const int shift = std::max(8 - context.BitsStored, 0);
    const int mask = context.BitsStored > 8 ? 0xFFFF : 0xFF;
    Samples samples(SampleCount(context));
    Bytes row(frameSize / planeCount / context.Size.height());
    progress.Begin(planeCount * context.Size.height());
    for (int plane = 0; plane < planeCount; ++plane) {
        std::size_t index = plane;
        for (int y = 0; y < context.Size.height() && !progress.Aborted(); ++y) {
            std::fill(row.begin() + in.ReadSome(row), row.end(), 0);
            for (std::size_t offset = 0; offset < row.size(); offset += sampleSize, index += planeCount) {
                const int stored = sampleSize == 1 ? row[offset] : Load<std::uint16_t>(&row[offset], context.Order);
                samples[index] = stored << shift & mask;
            }
            progress.Advance();
        }
    }
    return samples;
}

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

Samples LosslessJpegDecode(ByteView frame, const TDICOMContext& context, TIEProgressState& progress) {
    LosslessJpegDecoder decoder(frame);
    const LosslessJpegHeader& header = decoder.GetHeader();
    if (CheckedSize(header.Width, header.Height, header.ComponentCount) != SampleCount(context)) {
        throw CorruptInput("The JPEG frame has another size");
    }
    Samples samples;
    samples.reserve(SampleCount(context));
    progress.Begin(header.Height);
    for (int y = 0; y < header.Height && !progress.Aborted(); ++y) {
        const auto row = decoder.DecodeRow();
        samples.insert(samples.end(), row.begin(), row.end());
        progress.Advance();
    }
    return samples;
}

}  // namespace qm::dicom

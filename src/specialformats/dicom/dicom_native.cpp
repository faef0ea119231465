#include "specialformats/dicom/dicom_native.h"

#include "formats/common/reading.h"

namespace qm::dicom {
namespace {

// The bytes of the frame behind `skipped` bytes of the value. Byte samples in a value of big-endian words have
// changed places in pairs (PS3.5 8.1.1), counted from the start of the value.
Bytes ReadFrameBytes(ByteReader& in, const TDICOMContext& context, std::int64_t skipped, std::int64_t frameSize) {
    const bool isSwapped = context.HasPixelWords && context.Order == ByteOrder::Big && context.BytesPerSample() == 1;
    const std::int64_t lead = isSwapped ? skipped % 2 : 0;
    const std::int64_t length = isSwapped ? (lead + frameSize + 1) / 2 * 2 : frameSize;
    in.Skip(skipped - lead);
    if (length > in.Remaining()) throw TruncatedInput();  // zeros for the missing samples would be another picture
    Bytes bytes = in.ReadBytes(length);
    if (isSwapped) {
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
    }
    bytes.erase(bytes.begin(), bytes.begin() + lead);
    bytes.resize(frameSize);
    return bytes;
}

}  // namespace

Samples ReadNativeSamples(ByteReader& in, const TDICOMContext& context, int frame, TIEProgressState& progress) {
    const int sampleSize = context.BytesPerSample();
    const std::int64_t frameSize = CheckedSize(SampleCount(context), sampleSize);
    const std::int64_t skipped = context.Syntax == TransferSyntax::Native ? CheckedSize(frame, frameSize) : 0;
    const LoadBudget::Share stored = LoadBudget::Current().Take(LoadPart::Decoding, static_cast<double>(frameSize));
    const Bytes frameBytes = ReadFrameBytes(in, context, skipped, frameSize);
    ByteReader pixels(frameBytes);

    const int planeCount = context.PlanarConfiguration == 1 ? context.SamplesPerPixel : 1;
    Samples samples(SampleCount(context));
    const std::int64_t rowSize = frameSize / planeCount / context.Size.height();
    progress.Begin(planeCount * context.Size.height());
    for (int plane = 0; plane < planeCount; ++plane) {
        std::size_t index = plane;
        for (int y = 0; y < context.Size.height() && !progress.Aborted(); ++y) {
            const ByteView row = pixels.View(rowSize);
            for (std::size_t offset = 0; offset < row.size(); offset += sampleSize, index += planeCount) {
                samples[index] = sampleSize == 1 ? row[offset] : Load<std::uint16_t>(&row[offset], context.Order);
            }
            progress.Advance();
        }
    }
    NarrowWordsToBytes(samples, context);
    return samples;
}

}  // namespace qm::dicom

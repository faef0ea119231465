#include "specialformats/dicom/dicom_native.h"

#include "formats/common/reading.h"

namespace qm::dicom {

Samples ReadNativeSamples(ByteReader& in, const TDICOMContext& context, int frame, TIEProgressState& progress) {
    const int sampleSize = context.BytesPerSample();
    const std::int64_t frameSize = CheckedSize(SampleCount(context), sampleSize);
    if (context.Syntax == TransferSyntax::Native) in.Skip(CheckedSize(frame, frameSize));
    if (frameSize > in.Remaining()) throw TruncatedInput();  // zeros for the missing samples would be another picture

    // Grey values and palette indexes are taken as stored, as the other codings deliver them.
    const bool isColor = context.SamplesPerPixel > 1;
    const int shift = isColor ? std::max(8 - context.BitsStored, 0) : 0;
    const int mask = context.BitsStored > 8 ? 0xFFFF : 0xFF;
    const int planeCount = context.PlanarConfiguration == 1 ? context.SamplesPerPixel : 1;
    Samples samples(SampleCount(context));
    Bytes row(frameSize / planeCount / context.Size.height());
    progress.Begin(planeCount * context.Size.height());
    for (int plane = 0; plane < planeCount; ++plane) {
        std::size_t index = plane;
        for (int y = 0; y < context.Size.height() && !progress.Aborted(); ++y) {
            std::ranges::copy(in.View(std::ssize(row)), row.begin());
            for (std::size_t offset = 0; offset < row.size(); offset += sampleSize, index += planeCount) {
                const int stored = sampleSize == 1 ? row[offset] : Load<std::uint16_t>(&row[offset], context.Order);
                samples[index] = stored << shift & mask;
            }
            progress.Advance();
        }
    }
    return samples;
}

}  // namespace qm::dicom

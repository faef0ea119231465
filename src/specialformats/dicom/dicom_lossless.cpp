#include "specialformats/dicom/dicom_lossless.h"

#include "formats/common/reading.h"
#include "specialformats/losslessjpeg/lossless_jpeg.h"

namespace qm::dicom {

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
    if (header.Precision > context.HighBit) NarrowWordsToBytes(samples, context);  // the frame holds the words whole
    return samples;
}

}  // namespace qm::dicom

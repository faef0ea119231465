#include "formats/tiff/tiff_strips.h"

#include <algorithm>

#include "formats/tiff/pack_bits.h"
#include "formats/tiff/tiff_jpeg.h"
#include "imagecore/streams/zlib_streams.h"
#include "metadata/tiff/directory_writer.h"

namespace qm::tiff {
namespace {

int RowsPerStrip(const PagePlan& plan) {
    constexpr std::int64_t kStripSize = 512 * 1024;
    const int height = plan.Image().GetHeight();
    if (plan.IsJpeg() || plan.Coding == Compression::Deflate) return height;
    const std::int64_t strips = std::max<std::int64_t>(std::int64_t{height} * plan.Image().GetRowLen() / kStripSize, 1);
    return std::max(static_cast<int>(height / strips), 1);
}

TZCompressionLevel DeflateLevel(int effort) {
    return effort == 0 ? zcFastest : effort == 2 ? zcMax : zcDefault;
}

class StripWriter {
public:
    StripWriter(TStream& stream, const PagePlan& plan, const TIOParamsVals& params, TIEProgressState& progress)
        : stream_(stream), plan_(plan), params_(params), progress_(progress), row_(plan.RowSize()) {}

    // The rows first .. end - 1.
    void Write(int first, int end) {
        const auto forEachRow = [&](const auto& take) {
            for (int y = first; y < end && !progress_.Aborted(); ++y) {
                plan_.PackRow(y, row_);
                take();
                progress_.Advance();
            }
        };
        strip_.clear();
        if (plan_.FaxCoding) {
            CcittEncoder encoder(*plan_.FaxCoding, plan_.Image().GetWidth());
            forEachRow([&] { encoder.EncodeRow(row_.data()); });
            stream_.WriteBuffer(encoder.Finish(params_.TIFFFillOrder));
        } else if (plan_.Coding == Compression::Deflate) {
            TZCompressionStream deflater(stream_, DeflateLevel(params_.TIFFZIPCompression));
            forEachRow([&] { deflater.WriteBuffer(row_); });
            deflater.Finish();
        } else if (plan_.Coding == Compression::PackBits) {
            forEachRow([&] { TiffPackBitsEncodeRow(row_, strip_); });
            stream_.WriteBuffer(strip_);
        } else {
            forEachRow([&] { strip_.insert(strip_.end(), row_.begin(), row_.end()); });
            plan_.Coding == Compression::Lzw ? plan_.EncodeLzw(strip_, stream_) : stream_.WriteBuffer(strip_);
        }
    }

private:
    TStream& stream_;
    const PagePlan& plan_;
    const TIOParamsVals& params_;
    TIEProgressState& progress_;
    Bytes row_;
    Bytes strip_;
};

void TiffWriteJpegStrip(const TiffOutput& out, const PagePlan& plan, int quality, TTiffDirectory& directory,
                        TIEProgressState& progress) {
    const Bytes jpeg = TiffWriteJpegData(plan, quality, progress);
    if (plan.Coding == Compression::OldJpeg) {
        AddOldJpegTags(directory, plan, jpeg, out.Offset());
    } else {
        TiffAddLongTag(directory, kStripOffsets, out.Offset());
        TiffAddLongTag(directory, kStripByteCounts, jpeg.size());
    }
    out.Stream.WriteBuffer(jpeg);
}

}  // namespace

std::uint32_t TiffOutput::Offset() const {
    return ToTiffOffset(Stream.GetPosition() - Base);
}

void TiffWriteStrips(const TiffOutput& out, const PagePlan& plan, const TIOParamsVals& params,
                     TTiffDirectory& directory, TIEProgressState& progress) {
    const int rowsPerStrip = RowsPerStrip(plan);
    TiffAddLongTag(directory, kRowsPerStrip, rowsPerStrip);
    if (plan.IsJpeg()) return TiffWriteJpegStrip(out, plan, params.TIFFJPEGQuality, directory, progress);

    const int height = plan.Image().GetHeight();
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> byteCounts;
    StripWriter writer(out.Stream, plan, params, progress);
    progress.Begin(height);
    for (int first = 0; first < height && !progress.Aborted(); first += rowsPerStrip) {
        offsets.push_back(out.Offset());
        writer.Write(first, std::min(first + rowsPerStrip, height));
        byteCounts.push_back(out.Offset() - offsets.back());
    }
    TiffAddLongArrayTag(directory, kStripOffsets, offsets);
    TiffAddLongArrayTag(directory, kStripByteCounts, byteCounts);
}

}  // namespace qm::tiff

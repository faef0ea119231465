#include "formats/tiff/tiff_jpeg.h"

#include "formats/common/reading.h"
#include "formats/jpeg/jpeg_format.h"
#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/streams/simple_streams.h"
#include "metadata/jpeg/start_of_scan.h"
#include "platform/arithmetic.h"
#include "platform/io/byte_writer.h"
#include "platform/io/memory_stream.h"

namespace qm::tiff {
namespace {

// Of a block that is the whole page the JPEG reader reports each row itself.
TIEProgressEvent ProgressOfBlock(const PageJob& job) {
    return job.Page.BlockOffsets.size() < 2 ? job.Progress.OnProgress : TIEProgressEvent();
}

// Otherwise each block of a small page could ask for a huge picture to be decoded.
void RequireFit(const TIEBitmap& decoded, QSize room) {
    constexpr int kPadding = 32;  // the largest coding unit
    if (decoded.GetWidth() - kPadding > room.width() || decoded.GetHeight() - kPadding > room.height()) {
        throw CorruptInput("JPEG data larger than its TIFF block");
    }
}

// The stream that begins at `offset`, up to its end of image.
void ReadInterchangeStream(const PageJob& job, std::uint32_t offset) {
    const ByteView rest = job.File.Peek(offset, job.File.Size());
    TIEMemStream all(rest);
    const ByteView jpeg = rest.first(JpegStreamLength(all));
    if (!AsChars(jpeg).ends_with("\xFF\xD9")) throw TruncatedInput();
    TIEMemStream stream(jpeg);
    TIOParamsVals jpegParams;
    JpegReadImage(stream, job.Bitmap, jpegParams, JpegReadOptions(), job.Progress);
}

// The shared headers, the scan header that only the first strip has, and the strip's own data.
Bytes AssembleStrip(const PageJob& job, std::size_t index) {
    ByteWriter jpeg;
    jpeg.Write(job.File.Peek(job.Page.JpegInterchangeOffset, job.Page.JpegInterchangeLength));
    if (index > 0) {
        ByteReader first(job.BlockData(0), ByteOrder::Big);
        const int segmentSize = 2 + Load<std::uint16_t>(first.View(4).data() + 2, ByteOrder::Big);
        first.Seek(0);
        jpeg.Write(first.View(segmentSize));
    }
    jpeg.Write(job.BlockData(index));
    return jpeg.Take();
}

void ReadOldJpegStrips(const PageJob& job) {
    const QSize size = job.Page.Size;
    constexpr double kMaxPixelsPerByte = 512;
    RequirePlausibleSize(size, job.File.Size(), kMaxPixelsPerByte);
    if (job.Page.IsTiled) throw CorruptInput("Unsupported TIFF layout");
    AllocateImage(job.Bitmap, size, ie24RGB);

    const int rowsPerStrip = job.Page.BlockSize.height();
    const int stripCount = CeilDiv(size.height(), rowsPerStrip);
    TIOParamsVals jpegParams;
    TIEBitmap strip;
    for (int index = 0; index < stripCount && !job.Progress.Aborted(); ++index) {
        const int top = index * rowsPerStrip;
        const int wanted = std::min(rowsPerStrip, size.height() - top);
        TMemoryStream stream(AssembleStrip(job, index));
        TIEProgressState stripProgress;
        stripProgress.OnProgress = ProgressOfBlock(job);
        const JpegRows rows =
            JpegReadImage(stream, strip, jpegParams, {.ReadICC = false, .MaxRows = wanted}, stripProgress);
        RequireFit(strip, size);
        // It cannot be cut into strips, and each of them would cost as much as the whole page.
        if (jpegParams.JPEGProgressive && stripCount > 1) throw CorruptInput("Progressive JPEG in TIFF strips");
        strip.CopyRectTo(job.Bitmap, 0, 0, 0, top, size.width(), rows.Stored);
        // The codec fills what the data misses.
        if (rows.FromData <= wanted / 2) job.Progress.Abort(kCutShort);
        job.Progress.Report(MulDiv(index + 1, 100, stripCount));
    }
}

// Then the strips are only pointers into the stream, and each would repeat its top.
bool HasStripsInsideStream(const TTIFFVars& page) {
    const auto isInside = [&](std::uint32_t offset) {
        return offset >= page.JpegInterchangeOffset && offset - page.JpegInterchangeOffset < page.JpegInterchangeLength;
    };
    return page.BlockOffsets.size() > 1 && std::ranges::all_of(page.BlockOffsets, isInside);
}

}  // namespace

TIEJpegColorSpace JpegColorSpaceOf(Photometric interpretation) {
    switch (interpretation) {
        case Photometric::WhiteIsZero:
        case Photometric::BlackIsZero: return TIEJpegColorSpace::Gray;
        case Photometric::YCbCr: return TIEJpegColorSpace::YCbCr;
        case Photometric::Cmyk: return TIEJpegColorSpace::CMYK;
        default: return TIEJpegColorSpace::RGB;
    }
}

// The codec's components are grey, colours or inks; a palette's indexes or L*a*b* samples would come out as another
// picture.
JpegBlockReader::JpegBlockReader(const PageJob& job) : job_(job) {
    const Photometric interpretation = job.Page.Interpretation;
    const bool holdsGrey = job.Page.Holds(1, 8) &&
                           (interpretation == Photometric::BlackIsZero || interpretation == Photometric::WhiteIsZero);
    const bool holdsColours =
        job.Page.Holds(3, 8) && (interpretation == Photometric::Rgb || interpretation == Photometric::YCbCr);
    const bool holdsInks = job.Page.Holds(4, 8) && interpretation == Photometric::Cmyk;
    if (!holdsGrey && !holdsColours && !holdsInks) throw CorruptInput("Unsupported TIFF layout");
    static_cast<ICCProfileSet&>(jpegParams_) = job.Params;
    jpegParams_.JPEGDCTMethod = job.Params.JPEGDCTMethod;
}

void JpegBlockReader::TiffStoreRows(std::size_t index, QRect area) {
    TIEMemStream tables(job_.Page.JpegTables);
    TIEMemStream data(job_.BlockData(index));
    const JpegReadOptions options{
        .Tables = job_.Page.JpegTables.empty() ? nullptr : &tables,
        .KeepYCbCr = job_.Page.Interpretation == Photometric::Rgb,
        .InvertCMYK = true,
        .ReleaseAppliedICC = false,
        .MaxRows = area.height(),
        .NativeFormat = job_.Params.NativePixelFormat,
    };
    TIEProgressState progress = job_.Progress.Sharing(ProgressOfBlock(job_));
    JpegReadImage(data, block_, jpegParams_, options, progress);
    if (progress.Aborted()) return;
    RequireFit(block_, job_.Page.BlockSize);

    CorrectColors(area.height());
    block_.SetPixelFormat(job_.Bitmap.GetPixelFormat());
    block_.CopyRectTo(job_.Bitmap, 0, 0, area.x(), area.y(), area.width(), area.height());
    if (jpegParams_.GetInputICCProfile().IsTransformReady()) job_.Params.GetInputICCProfile().IsApplied = true;
    job_.Progress.Advance(area.height());
}

void JpegBlockReader::CorrectColors(int rowCount) {
    if (job_.Page.Interpretation == Photometric::WhiteIsZero) IEInvertBitmapRows(block_);
    if (job_.Page.Interpretation != Photometric::Rgb || block_.GetPixelFormat() != ie24RGB) return;
    for (int y = 0; y < rowCount; ++y) IESwapRGBRun(block_.GetScanLine(y), block_.GetWidth());
}

void TiffReadOldJpeg(const PageJob& job) {
    const TTIFFVars& page = job.Page;
    if (!page.BlockByteCounts.empty() && !HasStripsInsideStream(page)) return ReadOldJpegStrips(job);
    const bool beginsAtStrip = page.JpegInterchangeOffset == 0 && !page.BlockOffsets.empty();
    ReadInterchangeStream(job, beginsAtStrip ? page.BlockOffsets.front() : page.JpegInterchangeOffset);
}

Bytes TiffWriteJpegData(const PagePlan& plan, int quality, TIEProgressState& progress) {
    TIOParamsVals jpegParams;
    jpegParams.JPEGQuality = quality;
    jpegParams.JPEGColorSpace = JpegColorSpaceOf(plan.Interpretation);
    TMemoryStream stream;
    JpegWriteImage(stream, plan.Image(), jpegParams, {.PlainInks = plan.Coding == Compression::Jpeg}, progress);
    return stream.Take();
}

void AddOldJpegTags(TTiffDirectory& directory, const PagePlan& plan, ByteView jpeg, std::uint32_t offset) {
    constexpr int kBaselineProcess = 1;
    const std::size_t scan = FindStartOfScan(jpeg);
    TiffAddLongTag(directory, kJpegInterchangeFormat, offset);
    TiffAddLongTag(directory, kJpegInterchangeFormatLength, jpeg.size());
    TiffAddLongTag(directory, kStripOffsets, offset + scan);
    TiffAddLongTag(directory, kStripByteCounts, jpeg.size() - scan);
    TiffAddShortTag(directory, kJpegProc, kBaselineProcess);
    if (plan.Interpretation == Photometric::YCbCr) TiffAddShortArrayTag(directory, kYCbCrSubSampling, {2, 2});
}

}  // namespace qm::tiff

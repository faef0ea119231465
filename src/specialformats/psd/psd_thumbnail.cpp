#include "specialformats/psd/psd_thumbnail.h"

#include "formats/jpeg/jpeg_format.h"
#include "imagecore/streams/simple_streams.h"
#include "platform/io/byte_writer.h"
#include "platform/io/memory_stream.h"

namespace qm::psd {
namespace {

constexpr std::size_t kThumbnailHeaderSize = 28;

}  // namespace

bool PsdReadThumbnail(ByteView resource, TIOParamsVals& params) {
    TIEMemStream stream(resource.subspan(std::min(kThumbnailHeaderSize, resource.size())));
    auto thumbnail = std::make_unique<TIEBitmap>();
    TIOParamsVals scratch;
    TIEProgressState progress;
    JpegReadImage(stream, *thumbnail, scratch, false, progress);
    if (progress.Aborted()) return false;
    params.ExifThumbnail = std::move(thumbnail);
    return true;
}

Bytes PsdBuildThumbnail(const TIEBitmap* thumbnail) {
    constexpr int kJpegFormat = 1;
    if (!thumbnail || thumbnail->IsEmpty()) return {};
    TMemoryStream jpeg;
    TIOParamsVals scratch;
    TIEProgressState progress;
    JpegWriteImage(jpeg, *thumbnail, scratch, progress);
    if (progress.Aborted()) return {};

    const std::uint32_t rowSize = thumbnail->GetWidth() * 3;
    ByteWriter out(ByteOrder::Big);
    out.U32(kJpegFormat);
    out.U32(thumbnail->GetWidth());
    out.U32(thumbnail->GetHeight());
    out.U32(rowSize);
    out.U32(rowSize * thumbnail->GetHeight());
    out.U32(jpeg.Data().size());
    out.U16(24);  // bits per pixel
    out.U16(1);   // planes
    out.Write(jpeg.Data());
    return out.Take();
}

}  // namespace qm::psd

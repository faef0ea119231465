#include "formats/tiff/exif_block.h"

#include <string_view>

#include "formats/common/reading.h"
#include "formats/tiff/tiff_format.h"
#include "imagecore/orientation/exif_orientation.h"
#include "imagecore/streams/simple_streams.h"
#include "metadata/exif/exif_fields.h"
#include "metadata/tiff/directory_reader.h"
#include "metadata/tiff/tag_editor.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kExifPrefix = "Exif\0\0"sv;

// The quarter turns undo each other, and every other orientation itself.
int InverseOrientation(int orientation) {
    return orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
}

void AppendThumbnail(TStream& stream, const TIOParamsVals& params) {
    TIEBitmap thumbnail = *params.ExifThumbnail;
    if (params.ExifThumbnailTurned) IEApplyExifOrientation(thumbnail, InverseOrientation(params.TIFFOrientation));
    TIOParamsVals page;
    page.SetImageIndex(1);
    page.SetDpiX(params.GetDpiX());
    page.SetDpiY(params.GetDpiY());
    page.TIFFCompression = TIETiffCompression::OldJpeg;
    TIEProgressState progress;
    TiffWriteImage(stream, &thumbnail, page, {.Insert = true}, progress);
}

Bytes BuildBlock(TIOParamsVals& params, std::string_view prefix, bool withThumbnail) {
    TMemoryStream stream;
    stream.WriteBuffer(AsBytes(prefix));
    TIEProgressState progress;
    TiffWriteImage(stream, nullptr, params, {}, progress);
    stream.SetPosition(std::ssize(prefix));
    if (withThumbnail) AppendThumbnail(stream, params);
    return stream.Take();
}

// False when the read fails. The stream's position stays.
bool ReadPage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const TiffReadOptions& options) {
    const std::int64_t start = stream.GetPosition();
    TIEProgressState progress;
    TiffReadImage(stream, bitmap, params, options, progress);
    stream.SetPosition(start);
    return !progress.Aborted();
}

// A block that holds no picture fails as a page, but only after its fields are filled.
void LoadFields(TStream& stream, TIOParamsVals& params, bool defaultResolution) {
    TIOParamsVals page;
    TIEBitmap untouched;
    ReadPage(stream, untouched, page, {.ParamsOnly = true, .DefaultResolution = defaultResolution});
    IECopyExifFields(page, params);
    params.ExifPresent = true;
}

// Empty when there is no such page, or it is large or damaged.
TIEBitmap ReadThumbnailPage(TStream& stream, int index) {
    TIOParamsVals page;
    page.SetImageIndex(index);
    TIEBitmap bitmap;
    return ReadPage(stream, bitmap, page, {.IgnoreAlpha = true, .Thumbnail = true}) ? std::move(bitmap) : TIEBitmap();
}

void SetThumbnail(TIOParamsVals& params, TIEBitmap thumbnail) {
    params.ExifThumbnail = std::make_unique<TIEBitmap>(std::move(thumbnail));
    params.ExifThumbnailTurned = false;
}

bool IsUsableThumbnail(const TIEBitmap& page, const TIEBitmap& other) {
    return !page.IsEmpty() && (other.IsEmpty() || page.GetWidth() < other.GetWidth()) && !page.IsAllZero();
}

bool PutExifTags(TIETIFFHandler& file, int pageIndex, const TIOParamsVals& params) {
    if (pageIndex < 0 || pageIndex >= file.GetPageCount()) return false;
    TTiffDirectory tags;
    TiffAddPrimaryTags(tags, params);
    tags.Remove(tiff::kImageDescription);
    for (TiffEntry& entry : tags.Entries) file.GetPage(pageIndex).Set(std::move(entry));
    return true;
}

}  // namespace

Bytes IESaveExifToBuffer(TIOParamsVals& params, bool withPrefix) {
    const std::string_view prefix = withPrefix ? kExifPrefix : "";
    Bytes block = BuildBlock(params, prefix, params.ExifThumbnail && !params.ExifThumbnail->IsEmpty());
    // Better to lose the thumbnail than the whole marker.
    return withPrefix && block.size() > kJpegMaxPayloadSize ? BuildBlock(params, prefix, false) : block;
}

bool IELoadExifFromBuffer(ByteView block, TIOParamsVals& params) {
    if (!IEIsExifBlock(block)) return false;
    TIEMemStream stream(block.subspan(std::min(block.size(), kExifPrefix.size())));
    LoadFields(stream, params, false);
    SetThumbnail(params, ReadThumbnailPage(stream, 1));
    if (params.ExifThumbnail->IsEmpty()) return true;
    IEApplyExifOrientation(*params.ExifThumbnail, params.TIFFOrientation);
    params.ExifThumbnailTurned = params.TIFFOrientation >= 2 && params.TIFFOrientation <= 8;
    return true;
}

std::int64_t IEFindTiffHeader(TStream& stream) {
    constexpr std::size_t kSearchLimit = 128 * 1024;
    constexpr std::array kVersions{tiff::kVersion, 0x4F52, 0x5352};
    const std::int64_t size = stream.GetSize();
    const Bytes head = PeekBytes(stream, kSearchLimit);
    for (std::int64_t offset = 0; offset < std::ssize(head); ++offset) {
        const std::optional<TiffHeader> header = TiffHeader::Parse(ByteView(head).subspan(offset));
        if (header && header->FirstDirectory < size && std::ranges::count(kVersions, header->Version)) return offset;
    }
    return -1;
}

bool IELoadExifFromRawStream(TStream& stream, TIOParamsVals& params) {
    LoadFields(stream, params, true);
    const TIEBitmap first = ReadThumbnailPage(stream, 0);
    const TIEBitmap second = ReadThumbnailPage(stream, 1);
    const TIEBitmap none;
    SetThumbnail(params, IsUsableThumbnail(first, second) ? first : IsUsableThumbnail(second, first) ? second : none);
    return true;
}

bool IELoadExifFromTiffStream(TStream& stream, TIOParamsVals& params) {
    SetThumbnail(params, {});
    ReadPage(stream, *params.ExifThumbnail, params, {.ParamsOnly = true});
    return true;
}

bool TiffWriteExifTags(TStream& input, TStream& output, int pageIndex, const TIOParamsVals& params) {
    const std::int64_t start = input.GetPosition();
    TIETIFFHandler file = TIETIFFHandler::CreateFromStream(input);
    input.SetPosition(start);
    if (!PutExifTags(file, pageIndex, params)) return false;
    file.WriteStream(output);
    return true;
}

bool TiffWriteExifTags(const QString& inputFile, const QString& outputFile, int pageIndex,
                       const TIOParamsVals& params) {
    TIETIFFHandler file(inputFile);
    if (!PutExifTags(file, pageIndex, params)) return false;
    file.WriteFile(outputFile);
    return true;
}

}  // namespace qm

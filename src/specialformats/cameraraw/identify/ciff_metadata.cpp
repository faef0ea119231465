#include "specialformats/cameraraw/identify/ciff_metadata.h"

#include <limits>
#include <optional>

#include "formats/common/reading.h"
#include "formats/jpeg/jpeg_format.h"
#include "metadata/tiff/directory_writer.h"
#include "specialformats/cameraraw/identify/ciff_heap.h"
#include "specialformats/cameraraw/identify/fields.h"

namespace qm::raw {
namespace {

constexpr int kMaxRecordsPerDirectory = 256;
constexpr std::int64_t kMaxRecordLength = 0xFFFF;  // of a text or of settings: more would fit no EXIF block
// A file has one or two. Measuring one may read to the end of the file, and any number of records can point at it.
constexpr int kMaxJpegs = 8;

enum RecordType {
    kDescription = 0x0805,
    kMakeAndModel = 0x080A,
    kFirmware = 0x080B,
    kShotSettings = 0x102A,
    kCameraSettings = 0x102D,
    kImageSize = 0x1810,
    kLargeJpeg = 0x2007,
    kSmallJpeg = 0x2008,
};

bool IsSubHeap(int type) {
    constexpr std::array kSubHeaps{0x2800, 0x2807, 0x3000, 0x3002, 0x3003, 0x3004, 0x300A, 0x300B};
    return std::ranges::count(kSubHeaps, type) > 0;
}

// Consumes the terminating zero too, if there is one.
QString RawCiffReadString(ByteReader& record) {
    const ByteView text = UpToZero(record.Peek(record.Remaining()));
    record.Skip(std::min(std::ssize(text) + 1, record.Remaining()));
    return DecodeText(text);
}

void CollectForMakerNote(ByteReader& record, int tag, TTiffDirectory& note) {
    std::vector<std::uint32_t> values(record.Size() / 2);
    for (std::uint32_t& value : values) value = record.U16();
    TiffAddShortArrayTag(note, tag, values);
}

void RawCiffStoreMakerNote(const TTiffDirectory& note, TIOParamsVals& params) {
    params.ExifMakerNote.Clear();
    if (note.Entries.empty()) return;
    TiffDirectoryWriter writer(ByteOrder::Little, 0);
    writer.WriteDirectory(note);
    params.ExifMakerNote.ReadBlock(writer.Take(), 0, ByteOrder::Little);
}

void ReadFields(ByteReader& in, std::span<const CiffRecord> records, TIOParamsVals& params) {
    TTiffDirectory note;
    for (const CiffRecord& record : records) {
        ByteReader data(BytesAt(in, record.Position, std::min(record.Length, kMaxRecordLength)), in.Order);
        switch (record.Type) {
            case kDescription: params.ExifImageDescription = RawCiffReadString(data); break;
            case kMakeAndModel:
                params.ExifMake = RawCiffReadString(data);
                params.ExifModel = RawCiffReadString(data);
                break;
            case kFirmware: params.ExifSoftware = RawCiffReadString(data); break;
            case kShotSettings: CollectForMakerNote(data, 4, note); break;
            case kCameraSettings: CollectForMakerNote(data, 1, note); break;
            case kImageSize:
                ReadIfPresent([&] {
                    params.SetExifPixelXDimension(data.I32());
                    params.SetExifPixelYDimension(data.I32());
                });
                break;
            default: break;
        }
    }
    RawCiffStoreMakerNote(note, params);
}

// Nothing when the JPEG reader gives up without a message.
std::optional<QSize> ReadJpeg(TStream& stream, std::int64_t position, TIEBitmap& bitmap, bool paramsOnly) {
    TIOParamsVals params;
    TIEProgressState progress;
    stream.SetPosition(position);
    JpegReadImage(stream, bitmap, params, paramsOnly, progress);
    return progress.Aborted() ? std::nullopt : std::optional(QSize(params.Width, params.Height));
}

TIEBitmap RawCiffLoadThumbnail(TStream& stream, std::int64_t start, std::span<const CiffRecord> records) {
    TIEBitmap thumbnail;
    std::optional<std::int64_t> position;
    QSize smallest(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    int jpegCount = 0;
    for (const CiffRecord& record : records) {
        if (record.Type != kLargeJpeg && record.Type != kSmallJpeg) continue;
        if (++jpegCount > kMaxJpegs) break;
        const std::optional<QSize> size = ReadJpeg(stream, start + record.Position, thumbnail, true);
        if (!size || size->width() >= smallest.width() || size->height() >= smallest.height()) continue;
        smallest = *size;
        position = start + record.Position;
    }
    if (!position || !ReadJpeg(stream, *position, thumbnail, false)) return {};
    return thumbnail;
}

}  // namespace

void RawReadCiffMetadata(TStream& stream, TIOParamsVals& params) {
    const std::int64_t start = stream.GetPosition();
    const Bytes head = PeekBytes(stream, 14);
    const bool isBigEndian = StartsWith(head, "MM");
    if (head.size() < 14 || !(isBigEndian || StartsWith(head, "II") || AsChars(head).ends_with("HEAPCCDR"))) return;

    std::vector<CiffRecord> records;
    {
        ByteReader in(stream, isBigEndian ? ByteOrder::Big : ByteOrder::Little);
        records = ReadCiffRecords(in, IsSubHeap, kMaxRecordsPerDirectory);
        ReadFields(in, records, params);
    }
    params.ExifThumbnail = std::make_unique<TIEBitmap>(RawCiffLoadThumbnail(stream, start, records));
}

}  // namespace qm::raw

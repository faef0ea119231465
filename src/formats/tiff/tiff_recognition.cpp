// Tells TIFF, camera and HD Photo files apart by the tags of their first directory.
#include <algorithm>

#include "formats/common/reading.h"
#include "formats/tiff/tiff_format.h"
#include "metadata/tiff/directory_reader.h"
#include "platform/scoped.h"

namespace qm::tiff {
namespace {

// With the inline values only. Empty when the stream has no such directory.
TTiffDirectory PeekFirstDirectory(TStream& stream) {
    ByteReader in(stream);
    const ScopeExit rewind([&] { in.Seek(0); });
    const std::optional<TiffHeader> header = TiffHeader::Parse(in.Peek(kHeaderSize));
    if (!header || header->FirstDirectory == 0) return {};
    in.Order = header->Order;
    try {
        return TiffDirectoryReader(in).ReadDirectory(header->FirstDirectory, 0);
    } catch (const EReadError&) {
        return {};
    }
}

bool HasTags(const TTiffDirectory& directory, std::initializer_list<int> tags) {
    return std::ranges::all_of(tags, [&](int tag) { return directory.Find(tag) != nullptr; });
}

bool HasEntry(const TTiffDirectory& directory, int tag, TiffType type, std::size_t count) {
    const TiffEntry* entry = directory.Find(tag);
    return entry && entry->Type == type && entry->Count() == count;
}

bool HoldsSensorData(const TTiffDirectory& directory) {
    const auto photometric = static_cast<Photometric>(TiffGetTagInteger(directory, kPhotometric));
    return HasEntry(directory, kPhotometric, TiffType::Short, 1) &&
           (photometric == Photometric::ColorFilterArray || photometric == Photometric::LinearRaw);
}

// TIFF/EP keeps a thumbnail in the first directory, and the photograph below it.
bool IsThumbnailOfPhotograph(const TTiffDirectory& directory) {
    constexpr int kThumbnailLimit = 200;
    return HasTags(directory, {kSubIfds, kTiffEpStandardId}) &&
           TiffGetTagInteger(directory, kImageWidth) < kThumbnailLimit &&
           TiffGetTagInteger(directory, kImageLength) < kThumbnailLimit;
}

}  // namespace
}  // namespace qm::tiff

namespace qm {

using namespace tiff;

// Writers put the directory behind the pixels, so that a file cut short often ends before it.
bool TiffEndsBeforeFirstDirectory(TStream& stream) {
    ByteReader in(stream);
    const ScopeExit rewind([&] { in.Seek(0); });
    const std::optional<TiffHeader> header = TiffHeader::Parse(in.Peek(kHeaderSize));
    if (!header || header->Version != kVersion || header->FirstDirectory < kHeaderSize) return false;
    in.Order = header->Order;
    try {
        TiffDirectoryReader(in).ReadDirectory(header->FirstDirectory, 0);
        return false;
    } catch (const TruncatedInput&) {
        return true;
    } catch (const EReadError&) {
        return false;
    }
}

bool IsTiffStream(TStream& stream) {
    constexpr std::uint8_t kCameraMark = 0xBA;  // behind the header of one maker's big-endian files
    const Bytes head = PeekBytes(stream, kHeaderSize + 1);
    if (head.size() <= kHeaderSize || (StartsWith(head, "MM") && head.back() == kCameraMark)) return false;
    // Such a file is refused as a TIFF file, rather than shown as a JPEG stream of an old-style JPEG page in it.
    return HasTags(PeekFirstDirectory(stream), {kImageWidth, kImageLength}) || TiffEndsBeforeFirstDirectory(stream);
}

bool IsTiffCameraRaw(TStream& stream) {
    const TTiffDirectory first = PeekFirstDirectory(stream);
    return HasEntry(first, kDngVersion, TiffType::Byte, 4) || HoldsSensorData(first) || IsThumbnailOfPhotograph(first);
}

bool IsHdPhotoStream(TStream& stream) {
    const TTiffDirectory first = PeekFirstDirectory(stream);
    return first.Order == ByteOrder::Little &&
           HasTags(first, {kHdImageWidth, kHdImageHeight, kHdPixelFormat, kHdImageOffset, kHdImageByteCount});
}

bool IsPlainTiffStream(TStream& stream) {
    return IsTiffStream(stream) && !IsTiffCameraRaw(stream);
}

}  // namespace qm

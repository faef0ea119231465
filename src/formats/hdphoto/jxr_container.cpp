#include "formats/hdphoto/jxr_container.h"

#include <algorithm>

#include "formats/common/reading.h"
#include "metadata/tiff/directory_reader.h"

namespace qm::jxr {
namespace {

constexpr int kImageTypeTag = 0xBC04;
constexpr int kPreviewType = 1;  // one of its bits
constexpr int kWidthResolutionTag = 0xBC82;
constexpr int kHeightResolutionTag = 0xBC83;
constexpr double kStandardDpi = 96;

Image ImageOf(const TTiffDirectory& directory, std::uint32_t offset) {
    const auto number = [&](int tag) { return TiffGetTagInteger(directory, tag); };
    const auto dpi = [&](int tag) { return TiffGetTagRational(directory, tag, kStandardDpi); };
    Image image{.DirectoryOffset = offset,
                .Size = {number(tiff::kHdImageWidth), number(tiff::kHdImageHeight)},
                .Resolution = {dpi(kWidthResolutionTag), dpi(kHeightResolutionTag)},
                .DataOffset = static_cast<std::uint32_t>(number(tiff::kHdImageOffset)),
                .DataSize = static_cast<std::uint32_t>(number(tiff::kHdImageByteCount)),
                .AlphaOffset = static_cast<std::uint32_t>(number(tiff::kHdAlphaOffset)),
                .AlphaSize = static_cast<std::uint32_t>(number(tiff::kHdAlphaByteCount))};
    const Bytes format = TiffReadTagData(directory, tiff::kHdPixelFormat);
    if (image.Size.isEmpty() || format.size() != image.PixelFormat.size()) throw CorruptInput("No HD Photo image");
    std::ranges::copy(format, image.PixelFormat.begin());
    return image;
}

}  // namespace

std::vector<Frame> ReadFrames(TStream& stream) {
    std::vector<Frame> frames;
    TestContent(stream, [&](ByteReader& in) {
        TiffDirectoryReader reader(in);
        for (const TiffDirectoryPlace& place : reader.ReadChain(reader.ReadHeader().FirstDirectory)) {
            const TTiffDirectory directory = reader.ReadDirectory(place.Offset, sizeof(PixelFormatId));
            const Image image = ImageOf(directory, place.Offset);
            if (TiffGetTagInteger(directory, kImageTypeTag) & kPreviewType && !frames.empty()) {
                frames.back().Preview = image;
            } else {
                frames.push_back({image});
            }
        }
        return true;
    });
    return frames;
}

void RequireFrames(TStream& stream) {
    const std::int64_t start = stream.GetPosition();
    {
        ByteReader in(stream);
        TiffDirectoryReader reader(in);
        // The chain ends before a directory that the file cannot hold; reading it says why.
        const std::uint32_t first = reader.ReadHeader().FirstDirectory;
        ImageOf(reader.ReadDirectory(first, sizeof(PixelFormatId)), first);
    }
    stream.SetPosition(start);
}

}  // namespace qm::jxr

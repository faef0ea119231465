// Finds a page in the chain of directories, describes it, and has its pixels read.
#include <algorithm>

#include "formats/common/reading.h"
#include "formats/tiff/tiff_format.h"
#include "formats/tiff/tiff_jpeg.h"
#include "imagecore/orientation/exif_orientation.h"
#include "metadata/exif/exif_fields.h"
#include "platform/scoped.h"

namespace qm::tiff {
namespace {

constexpr int kMaxThumbnailSide = 400;

// A last directory that has no room for its link can still be read, but does not count.
int CountPages(const std::vector<TiffDirectoryPlace>& chain) {
    return static_cast<int>(
        std::ranges::count_if(chain, [](const auto& place) { return place.LinkOffset.has_value(); }));
}

// The directory of a page holds its share of the load until the page is read; one left for a sub-image gives its
// share back.
TiffDirectoryOfLoad TiffReadDirectory(TiffDirectoryReader& file, std::uint32_t offset, int subIndex) {
    TiffDirectoryOfLoad page = file.ReadDirectoryOfLoad(offset, kPageBlocks);
    const std::uint32_t subImage = subIndex >= 0 ? TiffGetTagIntegerAt(page.Directory, kSubIfds, subIndex) : 0;
    if (subImage == 0) return page;
    page = {};
    return file.ReadDirectoryOfLoad(subImage, kPageBlocks);
}

void ReadExifDirectories(TiffDirectoryReader& file, const TTiffDirectory& page, TIOParamsVals& params) {
    if (const auto exif = file.TryReadDirectoryOfLoad(TiffGetTagInteger(page, kExifIfd))) {
        ReadExifDirectory(exif->Directory, params);
        params.ExifPresent = true;
    }
    if (const auto gps = file.TryReadDirectoryOfLoad(TiffGetTagInteger(page, kGpsIfd))) {
        ReadGpsDirectory(gps->Directory, params);
        params.ExifPresent = true;
    }
}

void RequireReadable(const TTIFFVars& page, const TIOParamsVals& params, bool isThumbnail) {
    const bool isTooLarge = std::max(page.Size.width(), page.Size.height()) > kMaxThumbnailSide;
    if (isThumbnail ? isTooLarge : page.Size.isEmpty()) throw CorruptInput("Impossible picture size");
    if (page.Coding == Compression::Lzw && !params.TIFFLzwDecoder && !IETiffLzwDecoder) {
        throw CorruptInput("No LZW decoder");
    }
}

void ReadPicture(const PageJob& job, bool ignoreAlpha) {
    const ScopeExit releaseTransform([&] {
        TIEICC& profile = job.Params.GetInputICCProfile();
        if (profile.IsTransformReady()) profile.FreeTransform();
    });
    job.Params.Carried.reset();
    job.Page.IsOldJpeg() ? TiffReadOldJpeg(job) : ReadPixels(job, ignoreAlpha);
    if (!job.Params.TIFFAutoRotate) return;
    if (job.Params.TIFFOrientation > 1) job.Params.Carried.reset();  // the rows of the file are not those of memory
    IEApplyExifOrientation(job.Bitmap, job.Params.TIFFOrientation);
    job.Params.SetTIFFOrientation(1);  // or a save would ask its readers to turn the picture again
}

}  // namespace
}  // namespace qm::tiff

namespace qm {

using namespace tiff;

int TiffReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const TiffReadOptions& options,
                  TIEProgressState& progress) {
    int pageCount = 0;
    AbortOnFailure(progress, [&] {
        const std::int64_t headerOffset = options.RelativeOffsets ? 0 : stream.GetPosition();
        stream.Seek(-headerOffset, SeekOrigin::Current);
        ByteReader in(stream);
        in.Seek(headerOffset);
        TiffDirectoryReader file(in);
        const TiffHeader header = file.ReadHeader();
        const std::vector<TiffDirectoryPlace> chain = file.ReadChain(header.FirstDirectory);
        if (chain.empty() && header.FirstDirectory != 0) throw TruncatedInput();
        pageCount = CountPages(chain);
        params.SetImageCount(pageCount);
        if (params.TIFFImageIndex < 0 || params.TIFFImageIndex >= std::ssize(chain)) return;

        const TiffDirectoryOfLoad held =
            TiffReadDirectory(file, chain[params.TIFFImageIndex].Offset, params.TIFFSubIndex);
        const TTiffDirectory& directory = held.Directory;
        const TTIFFVars page(directory, params.TIFFGetTile >= 0);
        DescribePage(page, directory, file, params);
        ReadExifDirectories(file, directory, params);
        DescribeResolution(directory, options.DefaultResolution, params);
        RequireReadable(page, params, options.Thumbnail);
        if (!options.ParamsOnly) ReadPicture({file, page, bitmap, params, progress}, options.IgnoreAlpha);
    });
    return pageCount;
}

void TiffReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                   TIEProgressState& progress) {
    TiffReadImage(stream, bitmap, params, TiffReadOptions{.ParamsOnly = paramsOnly}, progress);
}

int TiffImageCount(TStream& stream) {
    ByteReader in(stream);
    const ScopeExit rewind([&] { in.Seek(0); });
    if (!TiffHeader::Parse(in.Peek(kHeaderSize))) return 0;
    TiffDirectoryReader file(in);
    return CountPages(file.ReadChain(file.ReadHeader().FirstDirectory));
}

int TiffPageCountOfFile(const QString& fileName) {
    return CountInFile(fileName, TiffImageCount);
}

}  // namespace qm

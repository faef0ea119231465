// Writes a page, strips first and directory last, and links it into a new or an existing file.
#include <algorithm>

#include "formats/common/writing.h"
#include "formats/tiff/tiff_format.h"
#include "formats/tiff/tiff_strips.h"
#include "metadata/annotations/imaging_annotations.h"
#include "metadata/exif/exif_fields.h"
#include "metadata/tiff/directory_reader.h"
#include "metadata/tiff/directory_writer.h"

namespace qm::tiff {
namespace {

constexpr int kFirstLinkOffset = 4;  // in the header

// Where the new page goes in the chain of directories.
struct ChainPlace {
    std::int64_t LinkPosition;  // in the stream, of the offset that is to lead to the page
    std::uint32_t Next = 0;
    int PageCount = 1;  // with the new page
};

ChainPlace BeginFile(TStream& stream) {
    const ChainPlace place{stream.GetPosition() + kFirstLinkOffset};
    TiffDirectoryWriter writer(ByteOrder::Little, 0);
    writer.WriteHeader();
    stream.WriteBuffer(writer.Take());
    return place;
}

std::vector<TiffDirectoryPlace> ReadExistingChain(const TiffOutput& out) {
    const std::uint32_t headerOffset = out.Offset();
    out.Stream.SetPosition(out.Base);
    ByteReader in(out.Stream);
    in.Seek(headerOffset);
    TiffDirectoryReader file(in);
    const TiffHeader header = file.ReadHeader();
    if (header.Order != ByteOrder::Little) throw CorruptInput("Not a little-endian TIFF");
    return file.ReadChain(header.FirstDirectory);
}

ChainPlace FindInsertPlace(const TiffOutput& out, int pageIndex) {
    ChainPlace place{out.Stream.GetPosition() + kFirstLinkOffset};
    const std::vector<TiffDirectoryPlace> chain = ReadExistingChain(out);
    if (!chain.empty() && !chain.back().LinkOffset) throw TruncatedInput();
    const int count = static_cast<int>(chain.size());
    const int index = std::clamp(pageIndex, 0, count);
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): only the last one can lack its link, checked above.
    if (index > 0) place.LinkPosition = out.Base + *chain[index - 1].LinkOffset;
    if (index < count) place.Next = chain[index].Offset;
    place.PageCount = count + 1;
    out.Stream.Seek(0, SeekOrigin::End);
    return place;
}

void AddColorMap(TTiffDirectory& directory, std::span<const TRGB> palette) {
    std::vector<std::uint32_t> values;
    for (const auto channel : {&TRGB::R, &TRGB::G, &TRGB::B}) {
        for (const TRGB& color : palette) values.push_back(color.*channel * 257);
    }
    TiffAddShortArrayTag(directory, kColorMap, values);
}

// Inks behind the four of CMYK, which the load kept, are counted as libtiff counts them, with every sample; before
// alpha they are extra samples of no stated kind.
void AddExtraSamples(TTiffDirectory& directory, const PagePlan& plan) {
    constexpr int kCmykInks = 4;
    const int furtherInks = std::max(plan.InkCount() - kCmykInks, 0);
    if (furtherInks > 0) TiffAddShortTag(directory, kNumberOfInks, plan.SamplesPerPixel);
    if (!plan.HasAlpha) return;
    std::vector<std::uint32_t> kinds(furtherInks, 0);
    kinds.push_back(kStraightAlpha);
    TiffAddShortArrayTag(directory, kExtraSamples, kinds);
}

void AddLayoutTags(TTiffDirectory& directory, const PagePlan& plan) {
    TiffAddLongTag(directory, kNewSubfileType, 0);
    TiffAddLongTag(directory, kImageWidth, plan.Image().GetWidth());
    TiffAddLongTag(directory, kImageLength, plan.Image().GetHeight());
    TiffAddShortTag(directory, kSamplesPerPixel, plan.SamplesPerPixel);
    TiffAddShortArrayTag(directory, kBitsPerSample,
                         std::vector<std::uint32_t>(plan.SamplesPerPixel, plan.BitsPerSample));
    TiffAddShortTag(directory, kCompression, static_cast<int>(plan.Coding));
    TiffAddShortTag(directory, kPhotometric, static_cast<int>(plan.Interpretation));
    AddExtraSamples(directory, plan);
    if (plan.UsesPredictor) TiffAddShortTag(directory, kPredictor, kHorizontalDifferencing);
    if (!plan.Palette.empty()) AddColorMap(directory, plan.Palette);
}

void AddFaxTags(TTiffDirectory& directory, CcittCoding coding, int fillOrder) {
    TiffAddShortTag(directory, kFillOrder, fillOrder == kReversedFillOrder ? kReversedFillOrder : 1);
    TiffAddShortTag(directory, kPlanarConfiguration, kChunky);
    TiffAddShortTag(directory, kCleanFaxData, 0);
    if (coding == CcittCoding::Huffman) return;
    TiffAddLongTag(directory, kT4Options, coding == CcittCoding::Group3TwoD ? kTwoDimensionalCoding : 0);
    TiffAddLongTag(directory, kT6Options, 0);
}

void AddDocumentTags(TTiffDirectory& directory, const TIOParamsVals& params) {
    TiffAddAsciiTag(directory, kDocumentName, params.TIFFDocumentName, TiffHeldTextBytes(params, kDocumentName));
    TiffAddAsciiTag(directory, kPageName, params.TIFFPageName, TiffHeldTextBytes(params, kPageName));
    if (params.TIFFXPos != 0) TiffAddRationalTag(directory, kXPosition, params.TIFFXPos);
    if (params.TIFFYPos != 0) TiffAddRationalTag(directory, kYPosition, params.TIFFYPos);
    if (params.TIFFPageNumber < 0 && params.TIFFPageCount < 0) return;
    const auto orZero = [](int value) -> std::uint32_t { return std::max(value, 0); };
    TiffAddShortArrayTag(directory, kPageNumber, {orZero(params.TIFFPageNumber), orZero(params.TIFFPageCount)});
}

void AddEmbeddedBlocks(TTiffDirectory& directory, const TIOParamsVals& params) {
    TiffAddBlockTag(directory, kIptc, TiffType::Long, params.IPTCInfo.SaveToBuffer(false));
    TiffAddBlockTag(directory, kPhotoshopResources, TiffType::Byte, params.PhotoshopResources);
    TiffAddBlockTag(directory, kXmp, TiffType::Byte, ToBytes(AsBytes(params.XMPPacket.toUtf8())));
    if (params.ImagingAnnot)
        TiffAddBlockTag(directory, kAnnotations, TiffType::Byte, params.ImagingAnnot->SaveToBuffer());
    const TIEICC& profile = params.GetInputICCProfile();
    if (profile.IsValid() && !profile.IsApplied) {
        TiffAddBlockTag(directory, kIccProfile, TiffType::Undefined, profile.RawData());
    }
}

void WritePicture(const TiffOutput& out, const TIEBitmap& bitmap, TIOParamsVals& params, TTiffDirectory& directory,
                  TIEProgressState& progress) {
    const PagePlan plan(bitmap, params);
    TiffWriteStrips(out, plan, params, directory, progress);
    AddLayoutTags(directory, plan);
    if (plan.FaxCoding) AddFaxTags(directory, *plan.FaxCoding, params.TIFFFillOrder);
    AddDocumentTags(directory, params);
    AddEmbeddedBlocks(directory, params);
}

// The link is set last, so that a failure leaves the pages that were there as they were.
void WriteDirectory(const TiffOutput& out, TTiffDirectory& directory, const ChainPlace& place) {
    TiffSortEntries(directory);
    TiffDirectoryWriter writer(ByteOrder::Little, out.Offset());
    const std::uint32_t offset = writer.WriteDirectory(directory, place.Next);
    out.Stream.WriteBuffer(writer.Take());
    const std::int64_t end = out.Stream.GetPosition();
    out.Stream.SetPosition(place.LinkPosition);
    out.Stream.WriteValue<std::uint32_t>(offset);
    out.Stream.SetPosition(end);
}

}  // namespace
}  // namespace qm::tiff

namespace qm {

using namespace tiff;

int TiffWriteImage(TStream& stream, const TIEBitmap* bitmap, TIOParamsVals& params, const TiffWriteOptions& options,
                   TIEProgressState& progress) {
    int pageCount = 0;
    AbortOnFailure(progress, [&] {
        if (bitmap && bitmap->IsEmpty()) return progress.Abort(kNoPictureToSave);
        const TiffOutput out{stream, options.RelativeOffsets ? stream.GetPosition() : 0};
        const ChainPlace place = options.Insert ? FindInsertPlace(out, params.TIFFImageIndex) : BeginFile(stream);
        TTiffDirectory directory;
        TiffAddPrimaryTags(directory, params);
        if (bitmap) WritePicture(out, *bitmap, params, directory, progress);
        if (progress.Aborted()) return;
        WriteDirectory(out, directory, place);
        pageCount = place.PageCount;
    });
    return pageCount;
}

void TiffWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    TiffWriteImage(stream, &bitmap, params, {}, progress);
}

}  // namespace qm

#include "formats/tiff/tiff_page.h"

#include <algorithm>

#include "formats/tiff/bit_packing.h"
#include "formats/tiff/tiff_jpeg.h"
#include "imagecore/bitmap/color_words.h"
#include "imagecore/library/load_budget.h"
#include "imagecore/library/settings.h"
#include "metadata/annotations/imaging_annotations.h"
#include "metadata/exif/exif_fields.h"
#include "metadata/iptc/photoshop_resources.h"
#include "platform/arithmetic.h"
#include "platform/text_encoding.h"

namespace qm::tiff {
namespace {

const QString kResourcesName = QStringLiteral("The block of Photoshop resources");
const QString kIptcName = QStringLiteral("The block of IPTC records");
const QString kXmpName = QStringLiteral("The XMP packet");
const QString kAnnotationsName = QStringLiteral("The block of imaging annotations");
const QString kProfileName = QStringLiteral("The ICC profile");
const QString kDescriptionName = QStringLiteral("The image description");

int TiffReadBitsPerSample(const TTiffDirectory& directory) {
    const std::vector<std::uint32_t> depths = TiffReadTagArray(directory, kBitsPerSample);
    if (depths.empty()) return 1;
    if (std::ranges::count(depths, depths.front()) != std::ssize(depths)) throw CorruptInput("Unequal TIFF samples");
    return static_cast<int>(depths.front());
}

SampleFormat TiffReadSampleFormat(const TTiffDirectory& directory) {
    const std::vector<std::uint32_t> kinds = TiffReadTagArray(directory, kSampleFormat);
    if (kinds.empty()) return SampleFormat::Unsigned;
    if (std::ranges::count(kinds, kinds.front()) != std::ssize(kinds)) throw CorruptInput("Unequal TIFF samples");
    if (kinds.front() == static_cast<int>(SampleFormat::Undefined)) return SampleFormat::Unsigned;
    // Of those that cannot be read, such as complex numbers, only the kind matters.
    return kinds.front() <= static_cast<int>(SampleFormat::Float) ? static_cast<SampleFormat>(kinds.front())
                                                                  : SampleFormat{0};
}

std::vector<std::uint32_t> TiffReadExtraSamples(const TTiffDirectory& directory) {
    constexpr std::size_t kMaxExtraSamples = 10;
    std::vector<std::uint32_t> kinds = TiffReadTagArray(directory, kExtraSamples);
    kinds.resize(std::min(kinds.size(), kMaxExtraSamples));
    return kinds;
}

// The values should take 16 bits, but some writers store bytes.
std::vector<TRGB> TiffReadColormap(const TTiffDirectory& directory, int bitsPerSample) {
    std::vector<std::uint32_t> values = TiffReadTagArray(directory, kColorMap);
    if (values.empty() || bitsPerSample < 1 || bitsPerSample > 16) return {};
    const std::size_t count = std::size_t{1} << bitsPerSample;
    values.resize(3 * count);
    const int shift = std::ranges::max(values) < 256 ? 0 : 8;
    std::vector<TRGB> colors(count);
    for (std::size_t i = 0; i < count; ++i) {
        colors[i] = IEMakeRGB(values[i] >> shift, values[count + i] >> shift, values[2 * count + i] >> shift);
    }
    return colors;
}

TIETiffCompression CompressionOption(const TTIFFVars& page) {
    using enum TIETiffCompression;
    switch (page.Coding) {
        case Compression::None: return Uncompressed;
        case Compression::Huffman: return Huffman;
        case Compression::Group3: return page.T4Options & kTwoDimensionalCoding ? Group3Fax2D : Group3Fax;
        case Compression::Group4: return Group4Fax;
        case Compression::Lzw: return LZW;
        case Compression::OldJpeg: return OldJpeg;
        case Compression::Jpeg: return Jpeg;
        case Compression::AdobeDeflate: return Deflate;
        case Compression::PackBits: return PackBits;
        case Compression::Deflate: return Zip;
    }
    return Unknown;
}

// Each block is copied from the file once, however many tags point at it, and held while the parameters take what
// they keep of it.
void ReadEmbeddedBlocks(const TTiffDirectory& directory, TiffDirectoryReader& file, TIOParamsVals& params) {
    LoadBudget& budget = LoadBudget::Current();
    const auto block = [&](int tag, const QString& what) {
        const TiffEntry* entry = directory.Find(tag);
        return entry ? file.ReadBlock(*entry, what) : std::make_shared<const Bytes>();
    };
    const auto resources = block(kPhotoshopResources, kResourcesName);
    const auto iptc = block(kIptc, kIptcName);
    const TiffEntry* xmpEntry = directory.Find(kXmp);
    const bool hasXmp = xmpEntry && (xmpEntry->Type == TiffType::Byte || xmpEntry->Type == TiffType::Undefined);
    const auto xmp = hasXmp ? block(kXmp, kXmpName) : std::make_shared<const Bytes>();
    const auto annotations = block(kAnnotations, kAnnotationsName);
    const auto profile = block(kIccProfile, kProfileName);

    // Some writers keep the IPTC records only among the image resources.
    const auto iptcResource = FindPhotoshopResource(*resources, kIptcResource);
    budget.Keep(LoadPart::Metadata, static_cast<double>(iptc->size()), kIptcName);
    if (!params.IPTCInfo.LoadFromBuffer(*iptc) && iptcResource) {
        budget.Keep(LoadPart::Metadata, iptcResource->Size, kIptcName);
        params.IPTCInfo.LoadFromBuffer(ByteView(*resources).subspan(iptcResource->Offset, iptcResource->Size));
    }
    budget.Keep(LoadPart::Metadata, static_cast<double>(resources->size()), kResourcesName);
    params.PhotoshopResources = OtherPhotoshopResources(*resources);

    budget.Keep(LoadPart::Metadata, 2.0 * static_cast<double>(xmp->size()), kXmpName);  // two bytes a character
    params.XMPPacket = hasXmp ? DecodeText(*xmp) : QString();

    if (directory.Find(kAnnotations)) {
        budget.Keep(LoadPart::Metadata, static_cast<double>(annotations->size()), kAnnotationsName);
        params.GetImagingAnnot().LoadFromBuffer(*annotations);
    }
    if (directory.Find(kIccProfile)) {
        budget.Keep(LoadPart::Metadata, static_cast<double>(profile->size()), kProfileName);
        params.GetInputICCProfile().LoadFromBuffer(*profile);
    }
}

}  // namespace

TTIFFVars::TTIFFVars(const TTiffDirectory& directory, bool oneTile) {
    const auto integer = [&](int tag, int fallback = 0) { return TiffGetTagInteger(directory, tag, fallback); };
    const QSize tileSize(integer(kTileWidth, -1), integer(kTileLength, -1));
    Order = directory.Order;
    Size = oneTile ? tileSize : QSize(integer(kImageWidth), integer(kImageLength));
    SamplesPerPixel = integer(kSamplesPerPixel, 1);
    BitsPerSample = TiffReadBitsPerSample(directory);
    SampleKind = TiffReadSampleFormat(directory);
    Interpretation = static_cast<Photometric>(integer(kPhotometric, static_cast<int>(Photometric::Rgb)));
    Coding = static_cast<Compression>(integer(kCompression, static_cast<int>(Compression::None)));
    // Fax pages often come without an interpretation.
    if (Holds(1, 1) && (Coding == Compression::None || IsFax()) && Interpretation == Photometric::Rgb) {
        Interpretation = Photometric::WhiteIsZero;
    }
    PlanarConfig = integer(kPlanarConfiguration, kChunky);
    FillOrder = integer(kFillOrder) == kReversedFillOrder ? kReversedFillOrder : 1;
    Predictor = integer(kPredictor, 1);
    T4Options = integer(kT4Options);
    ExtraSamples = TiffReadExtraSamples(directory);
    ColorMap = TiffReadColormap(directory, BitsPerSample);
    const auto subsampling = [&](int axis) {
        const int factor = TiffGetTagIntegerAt(directory, kYCbCrSubSampling, axis);
        return factor == 0 ? 2 : factor;
    };
    Subsampling = {subsampling(0), subsampling(1)};
    Software = TiffGetTagString(directory, kSoftware);

    IsTiled = tileSize.width() > 0 || tileSize.height() > 0;
    const int rowsPerStrip = integer(kRowsPerStrip);
    const QSize stripSize(Size.width(), rowsPerStrip > 0 ? std::min(rowsPerStrip, Size.height()) : Size.height());
    BlockSize = IsTiled ? tileSize : stripSize;
    // Some writers list their tiles under the strips' tags.
    const bool hasTileTags = IsTiled && directory.Find(kTileOffsets);
    BlockOffsets = TiffReadTagArray(directory, hasTileTags ? kTileOffsets : kStripOffsets);
    BlockByteCounts = TiffReadTagArray(directory, hasTileTags ? kTileByteCounts : kStripByteCounts);

    JpegTables = TiffReadTagData(directory, kJpegTables);
    JpegProc = integer(kJpegProc);
    JpegInterchangeOffset = integer(kJpegInterchangeFormat);
    JpegInterchangeLength = integer(kJpegInterchangeFormatLength);
}

bool TTIFFVars::IsOldJpeg() const {
    return (Coding == Compression::OldJpeg || (JpegInterchangeOffset != 0 && Coding != Compression::Lzw)) &&
           JpegProc < 2;
}

bool TTIFFVars::HasAlpha() const {
    if (SamplesPerPixel >= 4 && !ExtraSamples.empty()) return true;
    const auto isOpacity = [](std::uint32_t kind) { return kind == kPremultipliedAlpha || kind == kStraightAlpha; };
    if (SamplesPerPixel >= 2 && std::ranges::any_of(ExtraSamples, isOpacity)) return true;
    return Holds(2, 8) || (Holds(2, 16) && IsGray()) || (SamplesPerPixel == 4 && Interpretation == Photometric::Rgb);
}

void DescribePage(const TTIFFVars& page, const TTiffDirectory& directory, TiffDirectoryReader& file,
                  TIOParamsVals& params) {
    params.SetImageSize(page.Size);
    params.BitsPerSample = page.BitsPerSample;
    params.SamplesPerPixel = page.SamplesPerPixel;
    params.ColorMap = page.ColorMap;
    params.SetTIFFOrientation(TiffGetTagInteger(directory, kOrientation, 1));
    params.TIFFLittleEndian = page.Order == ByteOrder::Little;
    params.TIFFCompression = CompressionOption(page);
    if (page.Interpretation <= Photometric::YCbCr) {
        params.TIFFPhotometric = static_cast<TIETiffPhotometric>(page.Interpretation);
    } else if (page.Interpretation == Photometric::CieLab) {
        params.TIFFPhotometric = TIETiffPhotometric::CIELab;
    }
    // So that a save in the same coding keeps the kind of samples.
    if (page.Coding == Compression::Jpeg || page.IsOldJpeg())
        params.TIFFJPEGColorSpace = JpegColorSpaceOf(page.Interpretation);
    params.TIFFPlanarConfig = page.PlanarConfig;
    params.TIFFFillOrder = page.FillOrder;
    params.TIFFDocumentName = TiffGetTagString(directory, kDocumentName);
    params.TIFFImageDescription = TiffGetTagString(directory, kImageDescription);
    // Its copy among the EXIF fields shares the text.
    LoadBudget::Current().Keep(LoadPart::Metadata, 2.0 * params.TIFFImageDescription.size(), kDescriptionName);
    params.TIFFPageName = TiffGetTagString(directory, kPageName);
    for (const int tag : {kDocumentName, kPageName}) TiffKeepTextBytes(directory, tag, params);
    params.TIFFPageNumber = TiffGetTagIntegerAt(directory, kPageNumber, 0);
    params.TIFFPageCount = TiffGetTagIntegerAt(directory, kPageNumber, 1);
    ReadEmbeddedBlocks(directory, file, params);
    ReadPrimaryExifFields(directory, params);
}

void DescribeResolution(const TTiffDirectory& directory, bool useDefault, TIOParamsVals& params) {
    const double factor = TiffGetTagInteger(directory, kResolutionUnit) == kUnitCentimeter ? 2.54 : 1;
    const auto perInch = [&](int tag) { return TiffGetTagRational(directory, tag) * factor; };
    const auto resolution = [&](int tag, int fallback) {
        return Trunc(perInch(tag)) > 0 ? perInch(tag) : useDefault ? fallback : 0;
    };
    params.SetDpiXFloat(resolution(kXResolution, IEDefaultDpiX));
    params.SetDpiYFloat(resolution(kYResolution, IEDefaultDpiY));
    params.TIFFXPos = Trunc(perInch(kXPosition));
    params.TIFFYPos = Trunc(perInch(kYPosition));
}

}  // namespace qm::tiff

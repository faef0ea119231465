#include "formats/tiff/tiff_pixels.h"

#include <QRect>
#include <algorithm>
#include <climits>
#include <optional>

#include "formats/common/reading.h"
#include "formats/tiff/tiff_decompression.h"
#include "formats/tiff/tiff_jpeg.h"
#include "formats/tiff/tiff_rows.h"
#include "platform/arithmetic.h"

namespace qm::tiff {
namespace {

// The header holds no pixels: a block there is one that the file left out, as sparse writers do.
void RequireBlockData(std::uint32_t offset) {
    if (offset < kHeaderSize) throw CorruptInput("TIFF block without data");
}

// Uncompressed rows can be picked out of their block, which may be the whole page: so many at a time.
constexpr int kUncompressedBand = 64;

[[noreturn]] void RefuseLayout() {
    throw CorruptInput("Unsupported TIFF layout");
}

// How many planes are read: of inks every one, so that their opacity and further inks are read as a chunky page's.
int PlaneCountOf(const TTIFFVars& page) {
    constexpr int kMaxPlanes = 10;
    if (page.PlanarConfig != kChunky && page.PlanarConfig != kPlanar) RefuseLayout();
    if (!page.IsPlanar()) return 1;
    if (page.IsTiled || page.BitsPerSample != 8 || page.Coding == Compression::Jpeg) RefuseLayout();
    if (page.Interpretation == Photometric::Rgb && page.SamplesPerPixel == 3) return 3;
    const int samples = page.SamplesPerPixel;
    if (page.Interpretation == Photometric::Cmyk && samples > 3 && samples <= kMaxPlanes) return samples;
    RefuseLayout();
}

// Signed samples are read with their range moved up by half, and floats of 16 bits from 0 to 1, as other readers
// show them. Other pages of such samples cannot be shown for what they hold.
void RequireReadableSamples(const TTIFFVars& page) {
    const bool isFloat = page.SampleKind == SampleFormat::Float;
    const bool isColor = page.Interpretation == Photometric::Rgb && page.SamplesPerPixel >= 3;
    const bool isJpeg = page.Coding == Compression::Jpeg;
    const bool usesPredictor = page.Coding == Compression::Lzw || page.IsDeflated();
    // No predictor, as some writers put it, is read as none.
    if (usesPredictor && page.Predictor >= kFloatingPointDifferencing &&
        (page.Predictor != kFloatingPointDifferencing || !isFloat)) {
        throw CorruptInput("Unsupported TIFF predictor");
    }
    if (page.SampleKind == SampleFormat::Unsigned) return;
    const bool isSigned = page.SampleKind == SampleFormat::Signed;
    const bool hasDepth = page.BitsPerSample == 16 || (page.BitsPerSample == 8 && isSigned);
    if (!(isSigned || isFloat) || !hasDepth || !(page.IsGray() || isColor) || isJpeg) {
        throw CorruptInput("Unsupported TIFF sample format");
    }
}

// The blocks, row by row, that cover the page.
class BlockGrid {
public:
    explicit BlockGrid(const TTIFFVars& page) : page_(page.Size), block_(page.BlockSize) {
        if (page_.isEmpty() || block_.isEmpty()) throw CorruptInput("Impossible picture size");
        across_ = CeilDiv(page_.width(), block_.width());
        down_ = CeilDiv(page_.height(), block_.height());
    }

    std::size_t Count() const { return CheckedSize(across_, down_); }
    std::int64_t RowCount() const { return std::int64_t{across_} * page_.height(); }
    std::int64_t PaddedWidth() const { return std::int64_t{across_} * block_.width(); }

    // The part of the block that lies on the page.
    QRect Area(std::size_t index) const {
        const QPoint corner(index % across_ * block_.width(), index / across_ * block_.height());
        return {corner, block_.boundedTo(page_ - QSize(corner.x(), corner.y()))};
    }

private:
    QSize page_;
    QSize block_;
    int across_;
    int down_;
};

void RequirePlausiblePage(const TTIFFVars& page, const BlockGrid& grid, std::int64_t fileSize) {
    constexpr std::size_t kOrdinaryPixelBits = 64;
    const std::size_t bits = CheckedSize(page.SamplesPerPixel, page.BitsPerSample);
    if (bits == 0) RefuseLayout();
    // A pixel of very many samples counts as several.
    const std::size_t weight = CeilDiv(bits, kOrdinaryPixelBits);
    const std::size_t width = CheckedSize(grid.PaddedWidth(), weight);
    if (width > INT_MAX / 8) throw CorruptInput("Impossible picture size");
    const double subsampling = page.Interpretation == Photometric::YCbCr ? 2 : 1;
    RequirePlausibleSize({static_cast<int>(width), page.Size.height()}, fileSize,
                         MaxExpansionOf(page) * 8 * subsampling * weight / bits);
}

constexpr int kCmykInks = 4;

// The first extra sample that is opacity, if the page has one.
std::optional<int> AlphaExtraSampleOf(const TTIFFVars& page, int channels) {
    const int extras = std::min<int>(page.ExtraSamples.size(), page.SamplesPerPixel - channels);
    for (int i = 0; i < extras; ++i) {
        if (page.ExtraSamples[i] == kPremultipliedAlpha || page.ExtraSamples[i] == kStraightAlpha) return i;
    }
    return std::nullopt;
}

bool HasPremultipliedInks(const TTIFFVars& page) {
    const auto alpha = AlphaExtraSampleOf(page, kCmykInks);
    return alpha && page.ExtraSamples[*alpha] == kPremultipliedAlpha;
}

// The inks of a CMYK page: all samples before its opacity, also those behind the four, which are kept though not
// shown.
int InkCountOf(const TTIFFVars& page) {
    return kCmykInks + AlphaExtraSampleOf(page, kCmykInks).value_or(page.SamplesPerPixel - kCmykInks);
}

// The samples that memory holds with less than the file: inks, turned into colours or of 16 bits; L*a*b*, turned
// into colours; and colours and greys of 16 bits, with alpha or without, that are read at 8.
std::optional<CarriedModel> CarriedModelOf(const TTIFFVars& page, TIEPixelFormat format) {
    switch (page.Interpretation) {
        case Photometric::Cmyk:
            // Inks multiplied by their opacity are kept in memory divided by it again, as a save writes them.
            if (HasPremultipliedInks(page)) break;
            if (format != ieCMYK || page.BitsPerSample == 16 || InkCountOf(page) > kCmykInks) {
                return CarriedModel::Inks;
            }
            break;
        case Photometric::CieLab: return CarriedModel::CieLab;
        case Photometric::Rgb:
            if (page.BitsPerSample == 16 && format != ieRGB48) return CarriedModel::Rgb;
            break;
        case Photometric::WhiteIsZero:
        case Photometric::BlackIsZero:
            if ((page.Holds(1, 16) || (page.Holds(2, 16) && page.HasAlpha())) && format != ie16g) {
                return CarriedModel::Gray;
            }
            break;
        default: break;
    }
    return std::nullopt;
}

// The sample of associated alpha behind `channels` colours of 16 bits, if the page has one.
std::optional<int> PremultipliedAlphaOf(const TTIFFVars& page, int channels) {
    if (page.BitsPerSample != 16 || page.SamplesPerPixel <= channels) return std::nullopt;
    const int extras = std::min<int>(page.ExtraSamples.size(), page.SamplesPerPixel - channels);
    for (int i = 0; i < extras; ++i) {
        if (page.ExtraSamples[i] == kStraightAlpha) return std::nullopt;
        if (page.ExtraSamples[i] == kPremultipliedAlpha) return channels + i;
    }
    return std::nullopt;
}

int ChannelsOf(const TTIFFVars& page, CarriedModel model) {
    return model == CarriedModel::Inks ? InkCountOf(page) : model == CarriedModel::Gray ? 1 : 3;
}

// Copies the samples of a model out of the rows as they are read. Colours multiplied by their alpha are kept
// divided by it again, as memory and a page of straight alpha hold them.
class SampleKeeper {
public:
    SampleKeeper(const TTIFFVars& page, CarriedModel model, int samplesPerPixel)
        : samplesPerPixel_(samplesPerPixel), sampleSize_(page.BitsPerSample / 8) {
        kept_.Model = model;
        kept_.Width = page.Size.width();
        kept_.Height = page.Size.height();
        kept_.Channels = ChannelsOf(page, model);
        kept_.BitsPerSample = page.BitsPerSample;
        kept_.Samples.resize(CheckedSize(kept_.RowSize(), kept_.Height));
        if (model != CarriedModel::Inks) premultipliedAlpha_ = PremultipliedAlphaOf(page, kept_.Channels);
    }

    void Keep(const std::uint8_t* samples, QPoint at, int count) {
        const std::size_t pixelSize = kept_.Channels * sampleSize_;
        std::uint8_t* out = &kept_.Samples[at.y() * kept_.RowSize() + at.x() * pixelSize];
        for (int x = 0; x < count; ++x, out += pixelSize, samples += samplesPerPixel_ * sampleSize_) {
            std::copy_n(samples, pixelSize, out);
            if (premultipliedAlpha_) Unpremultiply(out, Load<std::uint16_t>(samples + 2 * *premultipliedAlpha_));
        }
    }

    std::shared_ptr<const CarriedSamples> Seal(const TIEBitmap& bitmap) { return qm::Seal(std::move(kept_), bitmap); }

    // Whether pixels of so many samples hold those of the model, and the alpha that they are multiplied by: a page may
    // name fewer samples than its interpretation needs.
    static bool Fits(const TTIFFVars& page, CarriedModel model, int samplesPerPixel) {
        const int channels = ChannelsOf(page, model);
        const auto alpha = model == CarriedModel::Inks ? std::nullopt : PremultipliedAlphaOf(page, channels);
        return samplesPerPixel >= channels && (!alpha || *alpha < samplesPerPixel);
    }

private:
    void Unpremultiply(std::uint8_t* words, std::uint16_t alpha) const {
        for (int channel = 0; channel < kept_.Channels; ++channel) {
            Store<std::uint16_t>(words + 2 * channel,
                                 UnpremultiplyWord(Load<std::uint16_t>(words + 2 * channel), alpha));
        }
    }

    std::size_t samplesPerPixel_;
    std::size_t sampleSize_;
    std::optional<int> premultipliedAlpha_;
    CarriedSamples kept_;
};

class BlockReader {
public:
    BlockReader(const PageJob& job, int planeCount, SampleKeeper* keeper)
        : job_(job),
          page_(job.Page),
          converter_(page_, page_.IsPlanar() ? planeCount : page_.SamplesPerPixel, job.Params),
          decodeLzw_(job.Params.TIFFLzwDecoder ? job.Params.TIFFLzwDecoder : IETiffLzwDecoder),
          rowSize_(RowSizeOf(page_, page_.BlockSize.width())),
          planes_(planeCount),
          keeper_(keeper) {}

    // Stores what there is of a damaged block before it throws.
    void TiffStoreRows(std::size_t index, QRect area) {
        const int band = page_.Coding == Compression::None ? kUncompressedBand : area.height();
        for (int first = 0; first < area.height() && !job_.Progress.Aborted(); first += band) {
            const int count = std::min(band, area.height() - first);
            const bool isSound = DecodePlanes(index, first, count);
            for (int row = 0; row < count && !job_.Progress.Aborted(); ++row) {
                const std::uint8_t* samples = Samples(row);
                const QPoint at(area.x(), area.y() + first + row);
                if (keeper_) keeper_->Keep(samples, at, area.width());
                converter_.TiffStoreRow(samples, job_.Bitmap, at, area.width());
                job_.Progress.Advance();
            }
            if (!isSound) throw CorruptInput("Damaged TIFF data");
        }
    }

private:
    bool DecodePlanes(std::size_t index, int firstRow, int rowCount) {
        const std::size_t blocksPerPlane = page_.BlockOffsets.size() / page_.SamplesPerPixel;
        if (page_.IsPlanar() && index >= blocksPerPlane) throw TruncatedInput();
        bool isSound = true;
        for (Bytes& rows : planes_) {
            rows.resize(CheckedSize(rowCount, rowSize_));
            isSound &= DecompressBlock(page_, CodedRows(index, firstRow, rows.size()), rows, rowSize_, decodeLzw_);
            index += blocksPerPlane;
        }
        return isSound;
    }

    // The byte counts of uncompressed blocks are too often wrong to be of use.
    ByteView CodedRows(std::size_t index, int firstRow, std::size_t size) const {
        if (page_.Coding != Compression::None || index >= page_.BlockOffsets.size()) return job_.BlockData(index);
        RequireBlockData(page_.BlockOffsets[index]);
        return job_.File.Peek(page_.BlockOffsets[index] + firstRow * rowSize_, size);
    }

    // One row, with the samples of each pixel side by side.
    const std::uint8_t* Samples(int row) {
        const auto rowOf = [&](Bytes& plane) { return ByteSpan(plane).subspan(row * rowSize_, rowSize_); };
        for (Bytes& plane : planes_) RestoreSamples(page_, rowOf(plane));
        if (planes_.size() == 1) return rowOf(planes_.front()).data();

        interleaved_.resize(planes_.size() * rowSize_);
        for (std::size_t plane = 0; plane < planes_.size(); ++plane) {
            const ByteView samples = rowOf(planes_[plane]);
            for (std::size_t x = 0; x < samples.size(); ++x) interleaved_[x * planes_.size() + plane] = samples[x];
        }
        return interleaved_.data();
    }

    const PageJob& job_;
    const TTIFFVars& page_;
    RowConverter converter_;
    TiffLzwDecodeHook decodeLzw_;
    std::size_t rowSize_;
    std::vector<Bytes> planes_;
    Bytes interleaved_;
    SampleKeeper* keeper_;
};

// A page holds at once its picture with opacity, and the decoded rows of one block in each plane.
double PageBytes(const TTIFFVars& page, TIEPixelFormat format, bool withAlpha, int planeCount) {
    const double pixels = static_cast<double>(page.Size.width()) * page.Size.height();
    const double picture = pixels * (BitCountOf(format) / 8.0 + (withAlpha ? 1 : 0));
    const int blockRows = page.Coding == Compression::None ? std::min(kUncompressedBand, page.BlockSize.height())
                                                           : page.BlockSize.height();
    const double block = static_cast<double>(RowSizeOf(page, page.BlockSize.width())) * blockRows * planeCount;
    return picture + block;
}

// The samples of a model that the page keeps beside its picture at the file's depth.
double KeptBytes(const TTIFFVars& page, CarriedModel model) {
    return static_cast<double>(page.Size.width()) * page.Size.height() * ChannelsOf(page, model) * page.BitsPerSample /
           8;
}

void PrepareBitmap(const PageJob& job, TIEPixelFormat format, bool withAlpha) {
    const bool keepsOldPixels = job.Bitmap.GetSize() == job.Page.Size && job.Bitmap.GetPixelFormat() == format;
    AllocateImage(job.Bitmap, job.Page.Size, format);
    if (keepsOldPixels) job.Bitmap.Fill(0);
    if (format == ie8p) job.Bitmap.SetPaletteColors(job.Page.ColorMap);
    if (withAlpha) job.Bitmap.GetAlphaChannel();
}

}  // namespace

ByteView PageJob::BlockData(std::size_t index) const {
    const std::vector<std::uint32_t>& offsets = Page.BlockOffsets;
    if (index >= offsets.size() || !File.Contains(offsets[index], 1)) throw TruncatedInput();
    RequireBlockData(offsets[index]);
    std::int64_t count = index < Page.BlockByteCounts.size() ? Page.BlockByteCounts[index] : 0;
    if (count == 0 && index + 1 < offsets.size()) count = std::int64_t{offsets[index + 1]} - offsets[index];
    return File.Peek(offsets[index], count > 0 ? count : File.Size());
}

void ReadPixels(const PageJob& job, bool ignoreAlpha) {
    const TTIFFVars& page = job.Page;
    const BlockGrid grid(page);
    RequirePlausiblePage(page, grid, job.File.Size());
    const int planeCount = PlaneCountOf(page);
    RequireReadableSamples(page);
    const TIEPixelFormat format = PixelFormatOf(page, job.Params.NativePixelFormat);
    if (page.BlockOffsets.empty() || (page.IsTiled && (format == ieCMYK || format == ieRGB48))) RefuseLayout();
    const bool withAlpha = page.HasAlpha() && !ignoreAlpha;

    const std::size_t firstBlock = page.IsTiled ? std::max(job.Params.TIFFGetTile, 0) : 0;
    const auto forEachBlock = [&](auto&& reader) {
        PrepareBitmap(job, format, withAlpha);
        job.Progress.Begin(grid.RowCount());
        for (std::size_t i = 0; i < grid.Count() && !job.Progress.Aborted(); ++i) {
            reader.TiffStoreRows(firstBlock + i, grid.Area(i));
        }
    };
    const bool isJpeg = page.Coding == Compression::Jpeg;
    const double bytes = PageBytes(page, format, withAlpha, planeCount);
    RequireAllowedBytes(bytes, DescribeSize(page.Size));
    // Samples are kept for a carry only where the rows hold them all, and the budget holds them too; else the page
    // loads as memory holds it.
    const int samplesPerPixel = page.IsPlanar() ? planeCount : page.SamplesPerPixel;
    auto model = isJpeg ? std::nullopt : CarriedModelOf(page, format);
    if (model &&
        (!SampleKeeper::Fits(page, *model, samplesPerPixel) || !FitsLoadBudget(bytes + KeptBytes(page, *model)))) {
        model.reset();
    }
    if (isJpeg) return forEachBlock(JpegBlockReader(job));
    std::optional<SampleKeeper> keeper;
    if (model) keeper.emplace(page, *model, samplesPerPixel);
    forEachBlock(BlockReader(job, planeCount, keeper ? &*keeper : nullptr));
    if (keeper && !job.Progress.Aborted()) job.Params.Carried = keeper->Seal(job.Bitmap);
}

}  // namespace qm::tiff

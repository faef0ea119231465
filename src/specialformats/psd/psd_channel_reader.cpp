#include "specialformats/psd/psd_channel_reader.h"

#include "formats/common/reading.h"
#include "formats/tiff/pack_bits.h"
#include "platform/arithmetic.h"

namespace qm::psd {
namespace {

constexpr int kBestPackBitsRatio = 64;

bool IsAlpha(TIEPixelFormat format, int channel) {
    return channel == kAlphaChannel || channel == ChannelCountOf(format);
}

// Samples of 16 bits keep their high bytes where the bitmap has room for no more.
void PutSamples(ByteView row, int depth, int channel, TIEBitmap& bitmap, int y) {
    const TIEPixelFormat format = bitmap.GetPixelFormat();
    const int step = ChannelCountOf(format);
    std::size_t index = SampleIndex(format, channel);
    if (format == ie16g || format == ieRGB48) {
        auto* words = bitmap.Row<std::uint16_t>(y);
        for (std::size_t i = 0; i < row.size(); i += 2, index += step) {
            words[index] = Load<std::uint16_t>(&row[i], ByteOrder::Big);
        }
        return;
    }
    const std::uint8_t toggle = SampleToggle(format, channel);
    const int sampleSize = CeilDiv(depth, 8);
    std::uint8_t* bytes = bitmap.GetScanLine(y);
    for (std::size_t i = 0; i < row.size(); i += sampleSize, index += step) bytes[index] = row[i] ^ toggle;
}

TIEBitmap& AlphaOf(TIEBitmap& bitmap, ChannelTarget target) {
    if (target == ChannelTarget::Picture) return BeginAlphaChannel(bitmap);
    TIEBitmap& alpha = *bitmap.GetAlphaChannel();
    alpha.Full = false;
    return alpha;
}

void PsdIndexTransparency(TIEBitmap& bitmap, int transparentIndex, ChannelTarget target) {
    TIEBitmap& alpha = AlphaOf(bitmap, target);
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        std::ranges::transform(ByteView(bitmap.GetScanLine(y), bitmap.GetWidth()), alpha.GetScanLine(y),
                               [=](int index) { return index == transparentIndex ? 0 : 255; });
    }
}

}  // namespace

bool HasPlace(TIEPixelFormat format, int channel) {
    if (format == ieNone) throw UnsupportedPixels();
    if (IsAlpha(format, channel)) return format != ie1g && format != ie8p;
    return channel >= 0 && channel < ChannelCountOf(format);
}

ChannelReader::ChannelReader(ByteReader& in, const PixelCoding& coding, QSize size, int channelCount,
                             ChannelTarget target)
    : in_(in), coding_(coding), size_(size), target_(target) {
    const auto compression = in.Get<Compression>();
    if (compression > Compression::PackBits) throw UnsupportedPixels();
    if (size.isEmpty()) throw CorruptInput("Impossible picture size");
    isPacked_ = compression == Compression::PackBits;

    const std::size_t rowCount = CheckedSize(size.height(), channelCount);
    if (isPacked_) {
        in.Require(CheckedSize(rowCount, 2));
        packedLengths_.resize(rowCount);
        for (std::uint16_t& length : packedLengths_) length = in.U16();
    }
    const std::size_t rowSize = RowSize(size.width(), coding.Depth);
    in.Require(CheckedSize(rowCount, rowSize) / (isPacked_ ? kBestPackBitsRatio : 1));
    row_.resize(rowSize);
}

ByteView ChannelReader::PsdReadChannel() {
    if (!isPacked_) return in_.View(std::ssize(row_));
    ByteView packets = in_.View(packedLengths_[nextRow_++]);
    if (TiffPackBitsDecodeRow(packets, row_) < row_.size()) throw CorruptInput("A row shorter than the picture");
    return row_;
}

void ChannelReader::PsdReadImageData(int channel, TIEBitmap& bitmap) {
    if (bitmap.IsEmpty() && target_ == ChannelTarget::Picture) {
        AllocateImage(bitmap, size_, coding_.Format);
    } else if (bitmap.IsEmpty()) {
        bitmap.AllocateOrThrow(size_.width(), size_.height(), coding_.Format);
        bitmap.Full = false;
    }
    const bool isAlpha = IsAlpha(coding_.Format, channel);
    TIEBitmap& target = isAlpha ? AlphaOf(bitmap, target_) : bitmap;
    for (int y = 0; y < size_.height(); ++y) {
        PutSamples(PsdReadChannel(), coding_.Depth, isAlpha ? 0 : channel, target, y);
    }

    if (coding_.Format != ie8p) return;
    bitmap.SetPaletteColors(coding_.Colors);
    if (coding_.TransparentIndex) PsdIndexTransparency(bitmap, *coding_.TransparentIndex, target_);
}

}  // namespace qm::psd

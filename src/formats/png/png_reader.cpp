#include <png.h>

#include <cmath>

#include "formats/common/long_jump.h"
#include "formats/common/reading.h"
#include "formats/png/png_format.h"
#include "imagecore/bitmap/color_words.h"
#include "imagecore/encoding/bits.h"
#include "platform/arithmetic.h"
#include "platform/text_encoding.h"

namespace qm {
namespace {

constexpr double kMaxDeflateRatio = 1032;

// Deflate codes the filtered rows, each a filter byte and its samples (PNG 7.3), in no fewer than a 1032nd of their
// bytes. A pass of an interlaced file holds a row for each row of the picture that it touches, and each is in one.
void RequirePlausibleRows(QSize size, int bitsPerPixel, std::int64_t dataSize) {
    const double rowBytes = 1 + std::ceil(static_cast<double>(size.width()) * bitsPerPixel / 8);
    RequirePlausiblePixelCount(rowBytes * size.height(), dataSize, kMaxDeflateRatio);
}

class PngReader {
public:
    PngReader(TStream& stream, TIOParamsVals& params) : stream_(stream), params_(params) {}
    PngReader(const PngReader&) = delete;
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }

    void ReadHeader();
    void ReadPixels(TIEBitmap& bitmap, TIEProgressState& progress);

private:
    static void PngReadData(png_structp png, png_bytep buffer, std::size_t length);
    static void PngReadErrorHook(png_structp png, png_const_charp message);
    static void PngReadWarningHook(png_structp, png_const_charp) {}

    void RequireWholeChunk(ByteView header) const;
    void ReadTexts();
    void ReadBackground();
    void ReadPalette();
    TIEPixelFormat ChoosePixelFormat() const;
    void ChooseTransformations(TIEPixelFormat format);
    // Samples of 16 bits that memory holds as colours of 8, greys among them where memory cannot hold them so, and
    // that are kept beside them.
    bool IsDeepColor(TIEPixelFormat format) const {
        return keepsDeepColor_ && bitDepth_ == 16 && colorType_ != PNG_COLOR_TYPE_PALETTE && format == ie24RGB;
    }
    void ReadRow(std::uint8_t* row);
    void ReadRowWithAlpha(TIEBitmap& bitmap, int y);
    void ReadDeepColorRow(TIEBitmap& bitmap, int y, CarriedSamples& kept);
    void KeyBilevelImage(TIEBitmap& bitmap) const;

    TStream& stream_;
    TIOParamsVals& params_;
    LongJumpGuard guard_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    QSize size_;
    int bitDepth_ = 0;
    int colorType_ = 0;
    bool keepsDeepColor_ = true;
    Bytes bgra_;  // one row; of 16 bits for deep colour
};

void PngReader::PngReadData(png_structp png, png_bytep buffer, std::size_t length) {
    auto& self = *static_cast<PngReader*>(png_get_io_ptr(png));
    self.guard_.Callback([&] {
        self.stream_.ReadBuffer({buffer, length});
        if (png_get_io_state(png) & PNG_IO_CHUNK_HDR) self.RequireWholeChunk({buffer, length});
    });
}

// libpng allocates and clears all that a chunk claims to hold, up to 2 GiB, before it reads any of it. Only the pixels
// are read piece by piece, and what there is of them is still shown.
void PngReader::RequireWholeChunk(ByteView header) const {
    const bool isWhole = png_get_uint_32(header.data()) <= RemainingBytes(stream_);
    if (!isWhole && !StartsWith(header.subspan(4), "IDAT")) throw CorruptInput("Chunk longer than the file");
}

void PngReader::PngReadErrorHook(png_structp png, png_const_charp message) {
    static_cast<PngReader*>(png_get_error_ptr(png))->guard_.Fail([&] { throw CorruptInput(message); });
}

void PngReader::ReadHeader() {
    constexpr std::size_t kReadSize = 64 * 1024;
    guard_.Call([&] {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, PngReadErrorHook, PngReadWarningHook);
        info_ = png_create_info_struct(png_);
        if (!info_) throw EOutOfMemory();
        png_set_read_fn(png_, this, PngReadData);
        // libpng's own limit of a million rows and columns is narrower than the format's; the picture's pixels
        // are counted against the library's limit instead.
        png_set_user_limits(png_, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        png_set_compression_buffer_size(png_, kReadSize);
        png_read_info(png_, info_);
    });
    size_ = QSize(png_get_image_width(png_, info_), png_get_image_height(png_, info_));
    bitDepth_ = png_get_bit_depth(png_, info_);
    colorType_ = png_get_color_type(png_, info_);

    params_.SetImageCount(1);
    params_.SetImageSize(size_);
    params_.BitsPerSample = bitDepth_;
    params_.SamplesPerPixel = png_get_channels(png_, info_);
    params_.PNGInterlaced = png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE;
    SetPixelsPerMeter(params_, png_get_x_pixels_per_meter(png_, info_), png_get_y_pixels_per_meter(png_, info_));
    ReadTexts();
    ReadBackground();
    ReadPalette();
}

void PngReader::ReadTexts() {
    params_.PNGTextKeys.clear();
    params_.PNGTextValues.clear();
    png_textp texts = nullptr;
    const int count = png_get_text(png_, info_, &texts, nullptr);
    for (const png_text& text : std::span(texts, count)) {
        params_.PNGTextKeys.append(DecodeText(AsBytes(text.key)));
        params_.PNGTextValues.append(DecodeText(AsBytes(text.text)));
    }
}

void PngReader::ReadBackground() {
    png_color_16p color = nullptr;
    if (!png_get_bKGD(png_, info_, &color)) return;
    // A grey level of fewer than 8 bits counts in its own depth, as white is 1 of a picture of 1 bit.
    const bool isShallowGray = (colorType_ & PNG_COLOR_MASK_COLOR) == 0 && bitDepth_ < 8;
    const auto level = [this, isShallowGray](int sample) {
        return isShallowGray ? sample * 255 / ((1 << bitDepth_) - 1) : sample >> (bitDepth_ == 16 ? 8 : 0);
    };
    params_.PNGBackground = IEMakeRGB(level(color->red), level(color->green), level(color->blue));
}

void PngReader::ReadPalette() {
    params_.FreeColorMap();
    png_colorp colors = nullptr;
    int count = 0;
    if (colorType_ != PNG_COLOR_TYPE_PALETTE || !png_get_PLTE(png_, info_, &colors, &count)) return;
    for (const auto [red, green, blue] : std::span(colors, count))
        params_.ColorMap.push_back(IEMakeRGB(red, green, blue));
}

TIEPixelFormat PngReader::ChoosePixelFormat() const {
    const bool isGray = colorType_ == PNG_COLOR_TYPE_GRAY;
    if (isGray && bitDepth_ == 1) return ie1g;
    // The native formats have no alpha, and tRNS can be taken to alpha only by widening the samples.
    const bool hasTransparency = png_get_valid(png_, info_, PNG_INFO_tRNS);
    if (!params_.NativePixelFormat || bitDepth_ < 8 || hasTransparency) return ie24RGB;
    if (isGray) return bitDepth_ == 16 ? ie16g : ie8g;
    return colorType_ == PNG_COLOR_TYPE_PALETTE ? ie8p : ie24RGB;
}

void PngReader::ChooseTransformations(TIEPixelFormat format) {
    if (format == ie16g || IsDeepColor(format)) png_set_swap(png_);
    if (format != ie24RGB) return;
    png_set_expand(png_);  // palettes, small depths and tRNS
    // Deep colour comes whole, to be kept beside the 8 bits that memory holds.
    if (!IsDeepColor(format)) png_set_strip_16(png_);
    png_set_gray_to_rgb(png_);
    png_set_bgr(png_);
}

void PngReader::ReadPixels(TIEBitmap& bitmap, TIEProgressState& progress) {
    RequirePlausibleRows(size_, bitDepth_ * params_.SamplesPerPixel, RemainingBytes(stream_));
    const TIEPixelFormat format = ChoosePixelFormat();
    // Deep colour is kept for a carry only where the budget holds it beside the picture; else the picture loads as
    // memory holds it.
    constexpr double kDeepColorBytes = 6;
    const double keptBytes = kDeepColorBytes * size_.width() * size_.height();
    const bool withAlpha = format == ie24RGB &&
                           ((colorType_ & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png_, info_, PNG_INFO_tRNS) != 0);
    ReservePicture(size_, format, withAlpha);
    keepsDeepColor_ = FitsLoadBudget(keptBytes);
    int passes = 1;
    guard_.Call([&] {
        ChooseTransformations(format);
        passes = png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
    });

    AllocateImage(bitmap, size_, format);
    if (format == ie8p) {
        bitmap.PaletteColors = 1 << bitDepth_;
        bitmap.SetPaletteColors(params_.ColorMap);
    }
    const int channels = png_get_channels(png_, info_);
    const bool hasAlpha = channels == 4;
    if (hasAlpha) BeginAlphaChannel(bitmap);
    if (hasAlpha || IsDeepColor(format)) {
        bgra_.resize(CheckedSize(size_.width(), channels * (IsDeepColor(format) ? 2 : 1)));
    }
    CarriedSamples kept{.Model = CarriedModel::Rgb,
                        .Width = size_.width(),
                        .Height = size_.height(),
                        .Channels = 3,
                        .BitsPerSample = 16};
    if (IsDeepColor(format)) {
        LoadBudget::Current().Keep(LoadPart::Samples, keptBytes);  // handed over with the picture
        kept.Samples.resize(CheckedSize(kept.RowSize(), kept.Height));
    }

    progress.Begin(std::int64_t{size_.height()} * passes);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < size_.height(); ++y) {
            if (progress.Aborted()) return;
            if (IsDeepColor(format)) {
                ReadDeepColorRow(bitmap, y, kept);
            } else {
                hasAlpha ? ReadRowWithAlpha(bitmap, y) : ReadRow(bitmap.GetScanLine(y));
            }
            progress.Advance();
        }
    }
    if (format == ie1g) KeyBilevelImage(bitmap);
    guard_.Call([&] { png_read_end(png_, nullptr); });
    if (IsDeepColor(format)) params_.Carried = Seal(std::move(kept), bitmap);
}

// Samples of 16 bits, blue first and low byte first: memory takes their high bytes.
void PngReader::ReadDeepColorRow(TIEBitmap& bitmap, int y, CarriedSamples& kept) {
    const int width = size_.width();
    const bool hasAlpha = bitmap.HasAlphaChannel();
    const std::size_t pixelSize = hasAlpha ? 4 : 3;
    auto* samples = reinterpret_cast<std::uint16_t*>(bgra_.data());
    TRGB* colors = bitmap.Row<TRGB>(y);
    auto* deep = reinterpret_cast<TRGB48*>(&kept.Samples[y * kept.RowSize()]);
    std::uint8_t* alpha = hasAlpha ? bitmap.GetAlphaChannel()->GetScanLine(y) : nullptr;
    // Each pass of an interlaced picture adds to what the earlier ones left in the row: the kept colours, and the
    // opacity that memory holds, whose low byte no later pass reads.
    if (params_.PNGInterlaced) {
        std::uint16_t* sample = samples;
        for (int x = 0; x < width; ++x, sample += pixelSize) {
            sample[0] = deep[x].B;
            sample[1] = deep[x].G;
            sample[2] = deep[x].R;
            if (alpha) sample[3] = alpha[x] * 257;
        }
    }
    ReadRow(reinterpret_cast<std::uint8_t*>(samples));
    for (int x = 0; x < width; ++x, samples += pixelSize) {
        deep[x] = {samples[2], samples[1], samples[0]};
        colors[x] = {static_cast<std::uint8_t>(samples[0] >> 8), static_cast<std::uint8_t>(samples[1] >> 8),
                     static_cast<std::uint8_t>(samples[2] >> 8)};
        if (alpha) alpha[x] = samples[3] >> 8;
    }
}

void PngReader::ReadRow(std::uint8_t* row) {
    guard_.Call([&] { png_read_row(png_, row, nullptr); });
}

void PngReader::ReadRowWithAlpha(TIEBitmap& bitmap, int y) {
    const int width = size_.width();
    TRGB* colors = bitmap.Row<TRGB>(y);
    std::uint8_t* alpha = bitmap.GetAlphaChannel()->GetScanLine(y);
    // Each pass of an interlaced picture adds to what the earlier ones left in the row.
    if (params_.PNGInterlaced) {
        std::uint8_t* pixel = bgra_.data();
        for (int x = 0; x < width; ++x, pixel += 4) {
            const TRGB color = colors[x];
            pixel[0] = color.B;
            pixel[1] = color.G;
            pixel[2] = color.R;
            pixel[3] = alpha[x];
        }
    }
    ReadRow(bgra_.data());
    const std::uint8_t* pixel = bgra_.data();
    for (int x = 0; x < width; ++x, pixel += 4) {
        colors[x] = {pixel[0], pixel[1], pixel[2]};
        alpha[x] = pixel[3];
    }
}

// libpng can turn tRNS into alpha only by widening the samples, which a 1-bit picture is not to suffer.
void PngReader::KeyBilevelImage(TIEBitmap& bitmap) const {
    png_color_16p key = nullptr;
    if (!png_get_tRNS(png_, info_, nullptr, nullptr, &key)) return;
    const bool transparentBit = key->gray & 1;
    TIEBitmap& alpha = BeginAlphaChannel(bitmap);
    for (int y = 0; y < size_.height(); ++y) {
        const std::uint8_t* bits = bitmap.GetScanLine(y);
        std::uint8_t* opacity = alpha.GetScanLine(y);
        for (int x = 0; x < size_.width(); ++x) opacity[x] = IETestRowBit(bits, x) == transparentBit ? 0 : 255;
    }
}

}  // namespace

bool IsPngStream(TStream& stream) {
    return StartsWith(PeekBytes(stream, 4), "\x89PNG");
}

void PngReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress) {
    AbortOnFailure(progress, [&] {
        PngReader reader(stream, params);
        reader.ReadHeader();
        if (!paramsOnly) reader.ReadPixels(bitmap, progress);
    });
}

}  // namespace qm

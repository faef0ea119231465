#include <png.h>

#include <algorithm>

#include "formats/common/long_jump.h"
#include "formats/common/writing.h"
#include "formats/png/png_format.h"
#include "formats/png/png_rows.h"
#include "imagecore/bitmap/color_words.h"
#include "platform/text_encoding.h"

namespace qm {
namespace {

[[noreturn]] void RaiseWriteError() {
    throw EInvalidGraphic("Error on creating PNG");
}

// libpng reads any keyword, but gives up the whole file over one that it cannot tidy into a valid one.
bool IsUsableKeyword(const QByteArray& key) {
    return std::ranges::any_of(key, [](std::uint8_t code) { return (code > 0x20 && code < 0x7F) || code > 0xA0; });
}

class PngWriter {
public:
    PngWriter(TStream& stream, const TIOParamsVals& params, png::RowSource& rows)
        : stream_(stream), params_(params), rows_(rows) {}
    PngWriter(const PngWriter&) = delete;
    ~PngWriter() { png_destroy_write_struct(&png_, &info_); }

    void WriteHeader(QSize size);
    void WritePixels(int height, TIEProgressState& progress);

private:
    static void PngWriteData(png_structp png, png_bytep data, std::size_t length);
    static void PngFlushData(png_structp) {}
    static void PngWriteErrorHook(png_structp png, png_const_charp);
    static void PngWriteWarningHook(png_structp, png_const_charp) {}

    void SetCompression();
    void SetPalette();
    void SetBackground();
    void AddText(const QString& key, const QString& value);

    TStream& stream_;
    const TIOParamsVals& params_;
    png::RowSource& rows_;
    LongJumpGuard guard_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

void PngWriter::PngWriteData(png_structp png, png_bytep data, std::size_t length) {
    auto& self = *static_cast<PngWriter*>(png_get_io_ptr(png));
    self.guard_.Callback([&] { self.stream_.WriteBuffer({data, length}); });
}

void PngWriter::PngWriteErrorHook(png_structp png, png_const_charp) {
    static_cast<PngWriter*>(png_get_error_ptr(png))->guard_.Fail(RaiseWriteError);
}

void PngWriter::WriteHeader(QSize size) {
    guard_.Call([&] {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, PngWriteErrorHook, PngWriteWarningHook);
        info_ = png_create_info_struct(png_);
        if (!info_) RaiseWriteError();
        png_set_write_fn(png_, this, PngWriteData, PngFlushData);
        png_set_user_limits(png_, PNG_UINT_31_MAX, PNG_UINT_31_MAX);  // beyond libpng's million rows and columns
        png_set_IHDR(png_, info_, size.width(), size.height(), rows_.BitDepth, rows_.ColorType,
                     params_.PNGInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_pHYs(png_, info_, PixelsPerMeter(std::max(params_.GetDpiX(), 0)),
                     PixelsPerMeter(std::max(params_.GetDpiY(), 0)), PNG_RESOLUTION_METER);
        SetCompression();
        SetPalette();
        SetBackground();
    });
    for (qsizetype i = 0; i < std::min(params_.PNGTextKeys.size(), params_.PNGTextValues.size()); ++i) {
        AddText(params_.PNGTextKeys[i], params_.PNGTextValues[i]);
    }
    guard_.Call([&] { png_write_info(png_, info_); });
}

void PngWriter::SetCompression() {
    constexpr std::size_t kChunkSize = 64 * 1024;
    png_set_compression_buffer_size(png_, kChunkSize);
    png_set_compression_level(png_, params_.PNGCompression);
    switch (params_.PNGFilter) {
        case TIEPngFilter::None: return png_set_filter(png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        case TIEPngFilter::Sub: return png_set_filter(png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        case TIEPngFilter::Paeth: return png_set_filter(png_, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
        case TIEPngFilter::Adaptive: return;
    }
}

void PngWriter::SetPalette() {
    if (rows_.Palette.empty()) return;
    std::array<png_color, kPaletteEntries> colors{};
    std::ranges::transform(rows_.Palette, colors.begin(), [](TRGB color) {
        return png_color{color.R, color.G, color.B};
    });
    png_set_PLTE(png_, info_, colors.data(), static_cast<int>(rows_.Palette.size()));
    if (!rows_.Opacity.empty()) {
        png_set_tRNS(png_, info_, rows_.Opacity.data(), static_cast<int>(rows_.Opacity.size()), nullptr);
    }
}

void PngWriter::SetBackground() {
    // The samples of bKGD have the depth of the image's own (PNG 11.3.5.1): 255 is almost black in one of 16 bits.
    const auto sample = [this](int level) { return static_cast<png_uint_16>(level * 257 >> (16 - rows_.BitDepth)); };
    const TRGB color = params_.PNGBackground;
    const png_color_16 background{rows_.BackgroundIndex, sample(color.R), sample(color.G), sample(color.B),
                                  sample(std::clamp(IERGBToGray(color), 0, 255))};
    png_set_bKGD(png_, info_, &background);
}

// A tEXt chunk holds Latin-1 (PNG 11.3.4.3), which other readers take it for; other text goes into an iTXt chunk
// as UTF-8.
void PngWriter::AddText(const QString& key, const QString& value) {
    QByteArray keyBytes = ToByteArray(EncodeText(key));
    if (!IsUsableKeyword(keyBytes)) return;
    const QByteArray latin1 = value.toLatin1();
    const bool isLatin1 = QString::fromLatin1(latin1) == value &&
                          DecodeText(AsBytes(std::string_view(latin1.constData(), latin1.size()))) == value;
    QByteArray valueBytes = isLatin1 ? latin1 : value.toUtf8();
    const png_text text{.compression = isLatin1 ? PNG_TEXT_COMPRESSION_NONE : PNG_ITXT_COMPRESSION_NONE,
                        .key = keyBytes.data(),
                        .text = valueBytes.data()};
    guard_.Call([&] { png_set_text(png_, info_, &text, 1); });
}

void PngWriter::WritePixels(int height, TIEProgressState& progress) {
    png_set_bgr(png_);
    png_set_swap(png_);
    const int passes = png_set_interlace_handling(png_);
    progress.Begin(std::int64_t{height} * passes);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            if (progress.Aborted()) return;
            const std::uint8_t* row = rows_.Row(y);
            guard_.Call([&] { png_write_row(png_, row); });
            progress.Advance();
        }
    }
    guard_.Call([&] { png_write_end(png_, nullptr); });
}

}  // namespace

void PngWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    if (bitmap.IsEmpty()) RaiseWriteError();
    AbortOnFailure(progress, [&] {
        const auto rows = png::ChooseRowSource(bitmap, params);
        PngWriter writer(stream, params, *rows);
        writer.WriteHeader(bitmap.GetSize());
        writer.WritePixels(bitmap.GetHeight(), progress);
    });
}

}  // namespace qm

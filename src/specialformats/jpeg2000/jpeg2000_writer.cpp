#include <bit>
#include <vector>

#include "formats/common/writing.h"
#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/color_words.h"
#include "platform/io/memory_stream.h"
#include "specialformats/jpeg2000/jpeg2000_codec.h"

namespace qm::jpeg2000 {
namespace {

constexpr int kMaxPrecision = 16;

// What the file holds, settled from the picture first and the parameters second.
struct Layout {
    bool IsGray = false;
    const TIEBitmap* Alpha = nullptr;  // null when the picture is opaque
    int Precision = 8;

    int ComponentCount() const { return (IsGray ? 1 : 3) + (Alpha ? 1 : 0); }
};

// The levels from 0 to 255 that the samples of the file stand for.
std::array<bool, 256> LevelsOf(const TIEBitmap& bitmap, const Layout& layout) {
    std::array<bool, 256> used{};
    std::vector<TRGB> colors(bitmap.GetWidth());
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        ReadRowRGB(bitmap, y, colors);
        for (const TRGB color : colors) {
            if (layout.IsGray) {
                used[IERGBToGray(color)] = true;
            } else {
                used[color.R] = used[color.G] = used[color.B] = true;
            }
        }
        if (layout.Alpha) {
            for (const std::uint8_t level : RowBytes(*layout.Alpha, y)) used[level] = true;
        }
    }
    return used;
}

// Fewer bits than eight keep only levels that are whole steps of 255 / (2^precision - 1): a precision that the
// parameters carry from another file, such as the index bits of a palette, must not crush the picture's colours.
int PrecisionFor(const TIEBitmap& bitmap, const Layout& layout, int requested) {
    if (requested >= 8) return requested;
    const int largest = (1 << requested) - 1;
    const std::array<bool, 256> used = LevelsOf(bitmap, layout);
    for (int level = 0; level < 256; ++level) {
        if (used[level] && level * largest % 255 != 0) return 8;
    }
    return requested;
}

Layout SettleLayout(const TIEBitmap& bitmap, TIOParamsVals& params) {
    if (bitmap.GetPixelFormat() == ie1g) {
        params.BitsPerSample = 1;
        params.J2KColorSpace = TIEJ2kColorSpace::Gray;
    }
    if (params.BitsPerSample < 1 || params.BitsPerSample > kMaxPrecision) params.BitsPerSample = 8;
    Layout layout{.IsGray = params.J2KColorSpace == TIEJ2kColorSpace::Gray, .Alpha = TransparencyOf(bitmap)};
    layout.Precision = PrecisionFor(bitmap, layout, params.BitsPerSample);
    params.BitsPerSample = layout.Precision;
    params.SamplesPerPixel = layout.ComponentCount();
    return layout;
}

Image NewImage(QSize size, const Layout& layout) {
    opj_image_cmptparm_t component{};
    component.dx = 1;
    component.dy = 1;
    component.w = size.width();
    component.h = size.height();
    component.prec = layout.Precision;
    const int count = layout.ComponentCount();
    std::vector components(count, component);
    Image image(opj_image_create(count, components.data(), layout.IsGray ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB));
    if (!image) throw EOutOfMemory();
    image->x1 = size.width();
    image->y1 = size.height();
    if (layout.Alpha) image->comps[count - 1].alpha = 1;  // which gives the file a channel definition
    return image;
}

// `levelOf` answers 0 to 255.
void StoreRow(opj_image_comp_t& component, std::size_t y, const auto& pixels, auto levelOf) {
    const int largest = (1 << component.prec) - 1;
    std::ranges::transform(pixels, component.data + y * component.w,
                           [&](auto pixel) { return std::invoke(levelOf, pixel) * largest / 255; });
}

// The YCbCr option gives RGB too: the codec applies a colour transform of its own.
Image ImageOf(const TIEBitmap& bitmap, const Layout& layout, TIEProgressState& progress) {
    Image image = NewImage(bitmap.GetSize(), layout);
    std::vector<TRGB> colors(bitmap.GetWidth());
    progress.Begin(bitmap.GetHeight());
    for (int y = 0; y < bitmap.GetHeight() && !progress.Aborted(); ++y) {
        ReadRowRGB(bitmap, y, colors);
        if (layout.IsGray) {
            StoreRow(image->comps[0], y, colors, IERGBToGray);
        } else {
            for (int index = 0; index < 3; ++index) StoreRow(image->comps[index], y, colors, kRedGreenBlue[index]);
        }
        if (layout.Alpha) StoreRow(image->comps[image->numcomps - 1], y, RowBytes(*layout.Alpha, y), std::identity());
        progress.Advance();
    }
    return image;
}

opj_cparameters_t CodecOptions(const opj_image_t& image, const TIOParamsVals& params) {
    constexpr double kLowestRate = 0.0005;
    opj_cparameters_t options;
    opj_set_default_encoder_parameters(&options);
    options.tcp_numlayers = 1;
    options.cp_disto_alloc = 1;
    options.tcp_rates[0] = params.J2KRate < 1 ? 1 / std::max(params.J2KRate, kLowestRate) : 0;  // 0 keeps every bit
    options.tcp_mct = image.numcomps >= 3;
    options.prog_order = params.J2KProgression == TIEJ2kProgression::RLCP ? OPJ_RLCP : OPJ_LRCP;
    // Each resolution halves the one before, and none may vanish.
    options.numresolution = std::min<int>(options.numresolution, std::bit_width(std::min(image.x1, image.y1)));
    if (image.comps[0].prec <= 4) {
        // The transforms only make so few bits grow, and then beyond the room that the codec allows itself.
        options.numresolution = 1;
        options.tcp_mct = 0;
    }
    return options;
}

// In memory, since the codec goes back to fill in lengths.
Bytes Encode(opj_image_t& image, opj_cparameters_t options, Jpeg2000Container container) {
    TMemoryStream encoded;
    const CodecStream target(encoded, CodecStream::Writing);
    const Codec codec(opj_create_compress(CodecFormat(container)));
    const CodecErrors errors(codec.get());
    if (!opj_setup_encoder(codec.get(), &options, &image)) {
        throw EWriteError(errors.Explain("The JPEG 2000 codec refuses the options"));
    }
    UseAllProcessors(codec.get());
    if (!opj_start_compress(codec.get(), &image, target.Get()) || !opj_encode(codec.get(), target.Get()) ||
        !opj_end_compress(codec.get(), target.Get())) {
        throw EWriteError(errors.Explain("The JPEG 2000 codec cannot encode the picture"));
    }
    return encoded.Take();
}

}  // namespace
}  // namespace qm::jpeg2000

namespace qm {

void Jpeg2000WriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, Jpeg2000Container container,
                        TIEProgressState& progress) {
    using namespace jpeg2000;
    if (bitmap.IsEmpty()) return progress.Abort(kNoPictureToSave);
    AbortOnFailure(progress, [&] {
        const Layout layout = SettleLayout(bitmap, params);
        const Image image = ImageOf(bitmap, layout, progress);
        if (!progress.Aborted()) stream.WriteBuffer(Encode(*image, CodecOptions(*image, params), container));
    });
}

void Jp2WriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    Jpeg2000WriteImage(stream, bitmap, params, Jpeg2000Container::Jp2, progress);
}

void J2kWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    Jpeg2000WriteImage(stream, bitmap, params, Jpeg2000Container::CodeStream, progress);
}

}  // namespace qm

#include "formats/tiff/tiff_plan.h"

#include <algorithm>

#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/color/black_white.h"
#include "imagecore/color/pixel_run.h"
#include "platform/arithmetic.h"

namespace qm::tiff {
namespace {

using Option = TIETiffCompression;
using Kind = TIETiffPhotometric;

bool WantsBilevel(const TIOParamsVals& params) {
    return params.SamplesPerPixel == 1 && params.BitsPerSample == 1;
}

bool WantsSingleSample(const TIOParamsVals& params) {
    const int bits = params.BitsPerSample;
    return params.SamplesPerPixel == 1 && ((bits >= 2 && bits <= 8) || bits == 16);
}

void SetSamples(TIOParamsVals& params, int samples, int bits, Kind kind) {
    params.SamplesPerPixel = samples;
    params.BitsPerSample = bits;
    params.TIFFPhotometric = kind;
}

bool IsGrayPicture(const TIEBitmap& bitmap) {
    return ConvertedImage(bitmap, {ie24RGB, ie1g, ie8g, ie8p, ie16g})->IsGrayscale();
}

// Whether samples of `bits` keep every level of a grey picture, or it has more levels than a palette of them holds, so
// that only the fewer levels that were asked for can be kept.
bool SuitsGraySamples(const TIEBitmap& bitmap, int bits) {
    if (bits >= 8) return true;
    const int levels = 1 << bits;
    const std::vector<TRGB> grays = IEFirstColors(*ConvertedImage(bitmap, {ie24RGB}), levels + 1);
    return std::ssize(grays) > levels ||
           std::ranges::all_of(grays, [&](TRGB gray) { return gray.R * (levels - 1) % 255 == 0; });
}

// Other readers know single samples of 1, 2, 4, 8 and 16 bits only. A depth above 8 that a page cannot have, such
// as the 12 bits of a medical picture, gives way to the depth in memory.
int SingleSampleBits(const TIEBitmap& bitmap, int bits) {
    if (bits == 3) return 4;
    if (bits > 4 && bits < 8) return 8;
    if (bits > 8 && bits != 16) return HasDeepSamples(bitmap) ? 16 : 8;
    return bits;
}

std::optional<CcittCoding> FaxCodingOf(Option option) {
    switch (option) {
        case Option::Huffman: return CcittCoding::Huffman;
        case Option::Group3Fax: return CcittCoding::Group3;
        case Option::Group3Fax2D: return CcittCoding::Group3TwoD;
        case Option::Group4Fax: return CcittCoding::Group4;
        default: return std::nullopt;
    }
}

Compression CodingOf(Option option) {
    switch (option) {
        case Option::Huffman: return Compression::Huffman;
        case Option::Group3Fax:
        case Option::Group3Fax2D: return Compression::Group3;
        case Option::Group4Fax: return Compression::Group4;
        case Option::LZW: return Compression::Lzw;
        case Option::OldJpeg: return Compression::OldJpeg;
        case Option::Jpeg: return Compression::Jpeg;
        case Option::PackBits: return Compression::PackBits;
        case Option::Zip:
        case Option::Deflate: return Compression::Deflate;
        default: return Compression::None;
    }
}

// Leaves `params` with one of these: bilevel, grey or palette, RGB of 8 or 16 bits, CMYK, L*a*b*, or YCbCr for JPEG.
bool HasTransparency(const TIEBitmap& bitmap) {
    const TIEBitmap* alpha = bitmap.GetMatchingAlphaChannel();
    return alpha && !alpha->Full;
}

std::optional<CarriedModel> CarriedModelOf(Kind kind) {
    switch (kind) {
        case Kind::CMYK: return CarriedModel::Inks;
        case Kind::CIELab: return CarriedModel::CieLab;
        case Kind::RGB: return CarriedModel::Rgb;
        case Kind::WhiteIsZero:
        case Kind::BlackIsZero: return CarriedModel::Gray;
        default: return std::nullopt;
    }
}

// Samples that the load kept are written as the file held them, white at zero too.
Photometric SingleSampleInterpretation(Kind kind, bool carried) {
    if (kind == Kind::Palette) return Photometric::Palette;
    return carried && kind == Kind::WhiteIsZero ? Photometric::WhiteIsZero : Photometric::BlackIsZero;
}

// The samples that the load kept of this very picture, for a page of their kind in a coding without loss.
const CarriedSamples* CarriedFor(const TIEBitmap& bitmap, const TIOParamsVals& params) {
    const CarriedSamples* carried = params.Carried.get();
    const Option option = params.TIFFCompression;
    const auto model = CarriedModelOf(params.TIFFPhotometric);
    if (!carried || !model || FaxCodingOf(option) || option == Option::Jpeg || option == Option::OldJpeg) {
        return nullptr;
    }
    return carried->Describe(bitmap, *model) ? carried : nullptr;
}

// A grey page of 8 or 16 bits with alpha, as a load leaves its settings, takes its alpha as a second sample again
// while the picture is grey; other codings than those without loss take no alpha.
bool WantsGrayWithAlpha(const TIEBitmap& bitmap, const TIOParamsVals& params) {
    const Option option = params.TIFFCompression;
    const Kind kind = params.TIFFPhotometric;
    return params.SamplesPerPixel == 2 && (params.BitsPerSample == 8 || params.BitsPerSample == 16) &&
           (kind == Kind::BlackIsZero || kind == Kind::WhiteIsZero) && !FaxCodingOf(option) && option != Option::Jpeg &&
           option != Option::OldJpeg && IsGrayPicture(bitmap);
}

void NormaliseSamples(const TIEBitmap& bitmap, TIOParamsVals& params, const CarriedSamples* carried, bool grayAlpha) {
    Option& option = params.TIFFCompression;
    const Kind kind = params.TIFFPhotometric;
    if (carried) return SetSamples(params, carried->Channels, carried->BitsPerSample, kind);
    if (grayAlpha) params.SamplesPerPixel = 1;
    // A deep palette for more colours than one holds can only be colour.
    if (params.SamplesPerPixel == 1 && WantsMoreThanAPalette(bitmap, params.BitsPerSample)) {
        SetSamples(params, 3, 8, Kind::RGB);
    }
    if (params.SamplesPerPixel == 1) params.BitsPerSample = SingleSampleBits(bitmap, params.BitsPerSample);
    // Only colour and grey pages carry alpha, and a fax page cannot.
    if (params.SamplesPerPixel == 1 && !grayAlpha && HasTransparency(bitmap) && !FaxCodingOf(option)) {
        SetSamples(params, 3, 8, Kind::RGB);
    }
    if (WantsBilevel(params)) {
        if (kind != Kind::WhiteIsZero && kind != Kind::Palette) params.TIFFPhotometric = Kind::BlackIsZero;
        return;
    }
    if (WantsSingleSample(params) && option != Option::LZW && option != Option::PackBits && option != Option::Zip) {
        option = Option::Uncompressed;
    }

    const bool refusesFax = FaxCodingOf(option).has_value();
    const bool keepsKind = params.BitsPerSample <= 8 && !refusesFax;
    if (refusesFax) option = Option::Uncompressed;
    if (bitmap.GetPixelFormat() == ieRGB48) {
        SetSamples(params, 3, 16, Kind::RGB);
    } else if (bitmap.GetPixelFormat() == ieCMYK && !refusesFax) {
        SetSamples(params, 4, 8, Kind::CMYK);
    } else if (WantsSingleSample(params)) {
        const bool isGray = IsGrayPicture(bitmap);
        // Grey levels that samples of fewer bits do not hold are kept as a palette of greys.
        params.TIFFPhotometric =
            isGray && SuitsGraySamples(bitmap, params.BitsPerSample) ? Kind::BlackIsZero : Kind::Palette;
        if (!isGray) params.BitsPerSample = std::min(params.BitsPerSample, 8);
    } else if (keepsKind && kind == Kind::CMYK) {
        SetSamples(params, 4, 8, kind);
    } else if (keepsKind && (kind == Kind::CIELab || (kind == Kind::YCbCr && option == Option::Jpeg))) {
        SetSamples(params, 3, 8, kind);
    } else {
        SetSamples(params, 3, 8, Kind::RGB);
    }
}

void TakeDifferences(ByteSpan row, std::size_t samplesPerPixel) {
    for (std::size_t i = row.size() - 1; i >= samplesPerPixel; --i) row[i] -= row[i - samplesPerPixel];
}

}  // namespace

PagePlan::PagePlan(const TIEBitmap& bitmap, TIOParamsVals& params)
    : EncodeLzw(params.TIFFLzwEncoder ? params.TIFFLzwEncoder : IETiffLzwEncoder),
      original_(bitmap),
      carried_(CarriedFor(bitmap, params)) {
    const bool grayAlpha = !carried_ && WantsGrayWithAlpha(bitmap, params);
    NormaliseSamples(bitmap, params, carried_, grayAlpha);
    ChooseCoding(params);
    if (WantsBilevel(params)) {
        bilevel_.emplace(bitmap);
        // A fax page can only be black and white, and a JPEG page grey.
        if (!bilevel_->IsBlackAndWhite() && !FaxCoding && !IsJpeg()) params.TIFFPhotometric = Kind::Palette;
    }
    if (IsJpeg()) {
        PlanJpeg(bilevel_ ? TIEJpegColorSpace::Gray : params.TIFFJPEGColorSpace);
    } else if (bilevel_) {
        PlanBilevel(params.TIFFPhotometric);
    } else if (params.SamplesPerPixel == 1) {
        Interpretation = SingleSampleInterpretation(params.TIFFPhotometric, carried_ != nullptr);
        PlanSingleSample(params.BitsPerSample);
        // Greys go with their alpha as a second sample where the load kept them or found them so; others take a page
        // of colours for it.
        HasAlpha = (carried_ || grayAlpha) && HasTransparency(original_);
        SamplesPerPixel += HasAlpha ? 1 : 0;
    } else {
        PlanColor(params.TIFFPhotometric);
    }
}

void PagePlan::ChooseCoding(TIOParamsVals& params) {
    Coding = CodingOf(params.TIFFCompression);
    if (Coding == Compression::Lzw && !EncodeLzw) Coding = Compression::None;
    if (Coding == Compression::None) params.TIFFCompression = Option::Uncompressed;
    FaxCoding = FaxCodingOf(params.TIFFCompression);
}

void PagePlan::PlanJpeg(TIEJpegColorSpace space) {
    converted_.emplace(original_, std::initializer_list<TIEPixelFormat>{original_.GetPixelFormat()});
    if (space == TIEJpegColorSpace::Gray) {
        Interpretation = Photometric::BlackIsZero;
        SamplesPerPixel = 1;
    } else if (space == TIEJpegColorSpace::CMYK) {
        Interpretation = Photometric::Cmyk;
        SamplesPerPixel = 4;
    } else if (space == TIEJpegColorSpace::YCbCr || Coding == Compression::OldJpeg) {
        // Other readers take the three samples of an old-style page for YCbCr, whatever its tags say.
        Interpretation = Photometric::YCbCr;
    }
}

void PagePlan::PlanBilevel(Kind wanted) {
    SamplesPerPixel = BitsPerSample = 1;
    if (FaxCoding) {
        Interpretation = Photometric::WhiteIsZero;
    } else if (wanted == Kind::Palette) {
        Interpretation = Photometric::Palette;
        // NOLINTNEXTLINE(bugprone-unchecked-optional-access): a bilevel plan has its bilevel picture.
        Palette.assign(bilevel_->Palette.begin(), bilevel_->Palette.end());
    } else {
        Interpretation = Photometric::BlackIsZero;
    }
}

void PagePlan::PlanSingleSample(int bits) {
    SamplesPerPixel = 1;
    BitsPerSample = bits;
    if (Interpretation == Photometric::Palette) {
        converted_.emplace(original_, std::initializer_list<TIEPixelFormat>{ie24RGB, ie8p});
        indexed_.emplace(Image(), 1 << bits);
        Palette.assign(indexed_->Palette().begin(), indexed_->Palette().end());
    } else {
        converted_.emplace(original_, std::initializer_list<TIEPixelFormat>{ie24RGB, bits == 16  ? ie16g
                                                                                     : bits == 8 ? ie8g
                                                                                                 : ie24RGB});
    }
}

void PagePlan::PlanColor(Kind wanted) {
    const bool isCmyk = wanted == Kind::CMYK;
    // Grey of 16 bits that comes here for its alpha keeps its depth in RGB.
    const TIEPixelFormat color = HasDeepSamples(original_) && !isCmyk ? ieRGB48 : ie24RGB;
    converted_.emplace(original_, std::initializer_list<TIEPixelFormat>{color, isCmyk ? ieCMYK : ieRGB48});
    if (wanted == Kind::CIELab) {
        Interpretation = Photometric::CieLab;
        return;
    }
    Interpretation = isCmyk ? Photometric::Cmyk : Photometric::Rgb;
    BitsPerSample = carried_ ? carried_->BitsPerSample : Image().GetPixelFormat() == ieRGB48 ? 16 : 8;
    HasAlpha = HasTransparency(original_);
    // Inks that the load kept may be more than the four that memory holds.
    const int colors = carried_ ? carried_->Channels : isCmyk ? 4 : 3;
    SamplesPerPixel = colors + (HasAlpha ? 1 : 0);
    UsesPredictor = Coding == Compression::Lzw && !isCmyk && BitsPerSample == 8 && !original_.GetMatchingAlphaChannel();
}

std::size_t PagePlan::RowSize() const {
    return CeilDiv(CheckedSize(Image().GetWidth(), SamplesPerPixel, BitsPerSample), 8);
}

void PagePlan::PackRow(int y, ByteSpan row) const {
    if (!HasAlpha) return PackColors(y, row);
    const std::size_t width = Image().GetWidth();
    const std::size_t sampleSize = BitsPerSample / 8;
    const std::size_t colorSize = (SamplesPerPixel - 1) * sampleSize;
    Bytes colors(width * colorSize);
    PackColors(y, colors);
    const std::uint8_t* alpha = original_.GetAlphaChannel()->GetScanLine(y);
    for (std::size_t x = 0; x < width; ++x) {
        std::uint8_t* pixel = &row[x * (colorSize + sampleSize)];
        std::copy_n(&colors[x * colorSize], colorSize, pixel);
        // Samples of 16 bits are little-endian, as the whole page.
        pixel[colorSize] = alpha[x];
        if (sampleSize == 2) pixel[colorSize + 1] = alpha[x];
    }
}

void PagePlan::PackColors(int y, ByteSpan row) const {
    if (carried_) return std::ranges::copy(carried_->Row(y), row.begin()), void();
    const TIEBitmap& image = Image();
    const bool singleSample = SamplesPerPixel - (HasAlpha ? 1 : 0) == 1;
    if (indexed_ || (singleSample && image.GetPixelFormat() == ie24RGB)) return PackSingleSamples(y, row);
    if (image.GetPixelFormat() != ie24RGB) {
        std::copy_n(image.GetScanLine(y), row.size(), row.begin());
    } else if (Interpretation == Photometric::Rgb) {
        PackRgb(y, row);
    } else {
        const TIEColorRunFormat format = Interpretation == Photometric::Cmyk ? iecmsCMYK : iecmsCIELab;
        ConvertPixelRun(image.GetScanLine(y), iecmsBGR, row.data(), format, image.GetWidth());
    }
    if (Interpretation == Photometric::Cmyk) IEInvertBytes(row.data(), row.size());
}

void PagePlan::PackSingleSamples(int y, ByteSpan row) const {
    Bytes samples(Image().GetWidth());
    if (indexed_) {
        indexed_->ReadRow(y, samples);
    } else {
        const int surplusBits = std::max(8 - BitsPerSample, 0);
        std::ranges::transform(std::span(Image().Row<TRGB>(y), samples.size()), samples.begin(),
                               [=](TRGB gray) { return gray.R >> surplusBits; });
    }
    BitWriter packed;
    for (const std::uint8_t sample : samples) packed.Put(BitsPerSample == 16 ? sample * 257 : sample, BitsPerSample);
    std::ranges::copy(packed.Take(), row.begin());
}

void PagePlan::PackRgb(int y, ByteSpan row) const {
    IECopyRGBSwapped(row.data(), Image().Row<TRGB>(y), Image().GetWidth());
    if (UsesPredictor) TakeDifferences(row, SamplesPerPixel);
}

}  // namespace qm::tiff

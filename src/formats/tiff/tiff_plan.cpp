#include "formats/tiff/tiff_plan.h"

#include <algorithm>

#include "imagecore/bitmap/pixel_runs.h"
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

void NormaliseSamples(const TIEBitmap& bitmap, TIOParamsVals& params) {
    Option& option = params.TIFFCompression;
    const Kind kind = params.TIFFPhotometric;
    // Only RGB pages carry alpha, and a fax page cannot.
    if (params.SamplesPerPixel == 1 && HasTransparency(bitmap) && !FaxCodingOf(option)) {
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
        params.TIFFPhotometric = isGray ? Kind::BlackIsZero : Kind::Palette;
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
    : EncodeLzw(params.TIFFLzwEncoder ? params.TIFFLzwEncoder : IETiffLzwEncoder), original_(bitmap) {
    NormaliseSamples(bitmap, params);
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
        Interpretation = params.TIFFPhotometric == Kind::Palette ? Photometric::Palette : Photometric::BlackIsZero;
        PlanSingleSample(params.BitsPerSample);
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
    if (wanted == Kind::CMYK) {
        converted_.emplace(original_, std::initializer_list<TIEPixelFormat>{ie24RGB, ieCMYK});
        Interpretation = Photometric::Cmyk;
        SamplesPerPixel = 4;
        return;
    }
    converted_.emplace(original_, std::initializer_list<TIEPixelFormat>{ie24RGB, ieRGB48});
    if (wanted == Kind::CIELab) {
        Interpretation = Photometric::CieLab;
    } else if (Image().GetPixelFormat() == ieRGB48) {
        BitsPerSample = 16;
    } else {
        HasAlpha = HasTransparency(original_);
        SamplesPerPixel = HasAlpha ? 4 : 3;
        UsesPredictor = Coding == Compression::Lzw && !original_.GetMatchingAlphaChannel();
    }
}

std::size_t PagePlan::RowSize() const {
    return CeilDiv(CheckedSize(Image().GetWidth(), SamplesPerPixel, BitsPerSample), 8);
}

void PagePlan::PackRow(int y, ByteSpan row) const {
    const TIEBitmap& image = Image();
    if (indexed_ || (SamplesPerPixel == 1 && image.GetPixelFormat() == ie24RGB)) return PackSingleSamples(y, row);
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
    const int width = Image().GetWidth();
    const TRGB* colors = Image().Row<TRGB>(y);
    if (!HasAlpha) {
        IECopyRGBSwapped(row.data(), colors, width);
        if (UsesPredictor) TakeDifferences(row, SamplesPerPixel);
        return;
    }
    const std::uint8_t* alpha = original_.GetAlphaChannel()->GetScanLine(y);
    for (std::ptrdiff_t x = 0; x < width; ++x) {
        std::ranges::copy(std::array{colors[x].R, colors[x].G, colors[x].B, alpha[x]}, &row[4 * x]);
    }
}

}  // namespace qm::tiff

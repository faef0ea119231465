#include "formats/tiff/tiff_rows.h"

#include <algorithm>
#include <cmath>

#include "formats/common/reading.h"
#include "formats/tiff/bit_packing.h"
#include "imagecore/bitmap/color_words.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/color/pixel_run.h"
#include "platform/arithmetic.h"

namespace qm::tiff {
namespace {

bool IsAlphaKind(std::uint32_t extraSample) {
    return extraSample == kPremultipliedAlpha || extraSample == kStraightAlpha;
}

std::uint16_t WordAt(const std::uint8_t* samples, std::size_t index) {
    return Load<std::uint16_t>(samples + 2 * index);
}

template <typename Sample>
void AddDifferences(ByteSpan row, std::size_t samplesPerPixel) {
    const std::size_t step = samplesPerPixel * sizeof(Sample);
    for (std::size_t first = 0; first < step; first += sizeof(Sample)) {
        Sample sum = 0;
        for (std::size_t i = first; i < row.size(); i += step) {
            sum += Load<Sample>(&row[i]);
            Store<Sample>(&row[i], sum);
        }
    }
}

int SamplesInRow(const TTIFFVars& page) {
    return page.IsPlanar() ? 1 : page.SamplesPerPixel;
}

bool HasPredictor(const TTIFFVars& page, int predictor) {
    return page.Predictor == predictor && (page.Coding == Compression::Lzw || page.IsDeflated());
}

void TiffUndoPredictor(const TTIFFVars& page, ByteSpan row) {
    if (!HasPredictor(page, kHorizontalDifferencing)) return;
    if (page.BitsPerSample == 8) AddDifferences<std::uint8_t>(row, SamplesInRow(page));
    if (page.BitsPerSample == 16) AddDifferences<std::uint16_t>(row, SamplesInRow(page));
}

// The floating-point predictor differences the bytes of a row after it has put the most significant bytes of all its
// samples first, then the next ones; whatever the file's byte order, so the words come out in the processor's.
void UndoFloatingPointPredictor(const TTIFFVars& page, ByteSpan row) {
    AddDifferences<std::uint8_t>(row, SamplesInRow(page));
    const std::size_t words = row.size() / 2;
    const Bytes planes(row.begin(), row.end());
    for (std::size_t i = 0; i < words; ++i) Store<std::uint16_t>(&row[2 * i], planes[i] << 8 | planes[words + i]);
}

// A half-precision float from 0 to 1 as a level of 16 bits, rounded; below 0 and not a number are 0, above 1 is 1.
std::uint16_t LevelOfHalf(std::uint16_t bits) {
    const int exponent = bits >> 10 & 0x1F;
    const int fraction = bits & 0x3FF;
    if (bits & 0x8000 || (exponent == 0x1F && fraction != 0)) return 0;
    const double value = exponent == 0 ? std::ldexp(fraction, -24) : std::ldexp(fraction + 0x400, exponent - 25);
    return value >= 1 ? 0xFFFF : static_cast<std::uint16_t>(std::lround(value * 0xFFFF));
}

// Signed and floating-point samples become the unsigned ones of the same depth that stand for the same levels.
void MakeUnsigned(const TTIFFVars& page, ByteSpan row) {
    if (page.SampleKind == SampleFormat::Signed && page.BitsPerSample == 8) {
        for (std::uint8_t& sample : row) sample ^= 0x80;
    }
    if (page.BitsPerSample != 16 || page.SampleKind == SampleFormat::Unsigned) return;
    for (std::size_t i = 0; i + 1 < row.size(); i += 2) {
        const auto word = Load<std::uint16_t>(&row[i]);
        Store<std::uint16_t>(&row[i], page.SampleKind == SampleFormat::Float ? LevelOfHalf(word) : word ^ 0x8000);
    }
}

// What a grey sample of that depth is multiplied by; 0 for a depth that cannot be read.
int GrayScaleOf(int bits) {
    return bits == 8 ? 1 : bits == 7 ? 2 : bits == 4 ? 17 : bits == 2 ? 85 : 0;
}

// Rounded, as other readers restore them.
std::uint8_t UnpremultiplyByte(int value, int alpha) {
    return ClampByte((value * 255 + alpha / 2) / std::max(alpha, 1));
}

TRGB Unpremultiply(TRGB color, int alpha) {
    return IEMakeRGB(UnpremultiplyByte(color.R, alpha), UnpremultiplyByte(color.G, alpha),
                     UnpremultiplyByte(color.B, alpha));
}

}  // namespace

std::uint16_t UnpremultiplyWord(std::uint32_t value, std::uint32_t alpha) {
    return std::min<std::uint32_t>((value * 0xFFFF + alpha / 2) / std::max<std::uint32_t>(alpha, 1), 0xFFFF);
}

TIEPixelFormat PixelFormatOf(const TTIFFVars& page, bool native) {
    const Photometric interpretation = page.Interpretation;
    if (page.Holds(1, 1) && interpretation != Photometric::Palette) return ie1g;
    if (!native) return ie24RGB;
    if (page.Holds(1, 8) && interpretation == Photometric::Palette) return ie8p;
    if (page.Holds(1, 8) && page.IsGray()) return ie8g;
    if (page.Holds(1, 16) && page.IsGray()) return ie16g;
    const bool holdsInks = (page.BitsPerSample == 8 && page.SamplesPerPixel > 3) || page.Holds(4, 16);
    if (holdsInks && interpretation == Photometric::Cmyk) return ieCMYK;
    return page.Holds(3, 16) && interpretation == Photometric::Rgb ? ieRGB48 : ie24RGB;
}

std::size_t RowSizeOf(const TTIFFVars& page, int width) {
    if (page.Interpretation == Photometric::YCbCr) return CheckedSize(CeilDiv(width, 2), 4);
    return CeilDiv(CheckedSize(width, page.IsPlanar() ? 1 : page.SamplesPerPixel, page.BitsPerSample), 8);
}

void RestoreSamples(const TTIFFVars& page, ByteSpan row) {
    if (HasPredictor(page, kFloatingPointDifferencing)) {
        UndoFloatingPointPredictor(page, row);
    } else {
        if (page.BitsPerSample == 16) TiffConvertByteOrder(row, TiffType::Short, page.Order);
        TiffUndoPredictor(page, row);
    }
    MakeUnsigned(page, row);
}

RowConverter::RowConverter(const TTIFFVars& page, int samples, ICCProfileSet& profiles)
    : page_(page), samples_(samples), profiles_(profiles) {
    if (page.IsGray() && page.Holds(1, 1)) return;
    ChooseKernel();
    if (!kernel_) throw CorruptInput("Unsupported TIFF layout");
}

void RowConverter::ChooseKernel() {
    switch (page_.Interpretation) {
        case Photometric::Rgb: return ChooseRgbKernel();
        case Photometric::WhiteIsZero:
        case Photometric::BlackIsZero: return ChooseGrayKernel();
        case Photometric::Palette: return ChoosePaletteKernel();
        case Photometric::Cmyk:
            if ((page_.BitsPerSample == 8 && samples_ >= 4) || page_.Holds(4, 16)) kernel_ = &RowConverter::StoreInks;
            return ChooseAlphaAmongExtras(4);
        case Photometric::CieLab:
            if (page_.Holds(3, 8)) kernel_ = &RowConverter::StoreLab;
            return;
        case Photometric::YCbCr:
            if (page_.Holds(3, 8) && page_.Subsampling == QSize(2, 1)) kernel_ = &RowConverter::StoreYCbCr;
            return;
        default: return;
    }
}

void RowConverter::ChooseRgbKernel() {
    const int bits = page_.BitsPerSample;
    if (page_.Holds(1, 16)) {
        kernel_ = &RowConverter::StoreRgb15;
        return;
    }
    const bool namesItsSamples = samples_ >= 3 && (samples_ <= 4 || !page_.ExtraSamples.empty());
    if (bits == 16 && namesItsSamples) kernel_ = &RowConverter::StoreRgb48;
    if (bits == 8 && namesItsSamples) kernel_ = &RowConverter::StoreRgb;
    if (!kernel_) return;
    // A fourth sample is alpha even where ExtraSamples is missing.
    if (samples_ == 4) alphaSample_ = 3;
    ChooseAlphaAmongExtras(3);
}

// The opacity is the first extra sample of its kinds, which may follow others, such as further inks.
void RowConverter::ChooseAlphaAmongExtras(std::size_t colors) {
    if (samples_ <= colors) return;
    for (std::size_t i = 0; i < std::min(page_.ExtraSamples.size(), samples_ - colors); ++i) {
        if (!IsAlphaKind(page_.ExtraSamples[i])) continue;
        alphaSample_ = colors + i;
        isPremultiplied_ = page_.ExtraSamples[i] == kPremultipliedAlpha;
        return;
    }
}

void RowConverter::ChooseGrayKernel() {
    const int scale = GrayScaleOf(page_.BitsPerSample);
    const int inversion = page_.Interpretation == Photometric::WhiteIsZero ? 0xFF : 0;
    for (int i = 0; i < kPaletteEntries; ++i) palette_[i] = GrayRGB(ClampByte(i * scale) ^ inversion);
    if (samples_ == 1 && scale != 0) kernel_ = &RowConverter::StoreIndexes;
    if (page_.BitsPerSample == 16) kernel_ = &RowConverter::StoreGray16;
    if (samples_ > 1 && page_.BitsPerSample == 8) {
        kernel_ = inversion ? &RowConverter::StoreIndexes : &RowConverter::StoreGrayWithExtras;
    }
    if (samples_ == 1 || !kernel_) return;
    // A second sample is opacity even where ExtraSamples does not say so, unless it names a later one.
    alphaSample_ = 1;
    isPremultiplied_ = page_.FirstExtraSample() == kPremultipliedAlpha;
    ChooseAlphaAmongExtras(1);
}

void RowConverter::ChoosePaletteKernel() {
    if (page_.BitsPerSample > 8 || page_.ColorMap.empty()) return;
    std::ranges::copy(page_.ColorMap, palette_.begin());
    kernel_ = &RowConverter::StoreIndexes;
    if (!page_.Holds(2, 8)) return;
    alphaSample_ = 1;
    isAlphaInverted_ = !IsAlphaKind(page_.FirstExtraSample());
}

void RowConverter::TiffStoreRow(const std::uint8_t* samples, TIEBitmap& bitmap, QPoint start, int count) {
    std::uint8_t* row = bitmap.GetScanLine(start.y());
    const TIEPixelFormat format = bitmap.GetPixelFormat();
    if (format == ie1g) {
        scratch_.assign(samples, samples + CeilDiv(count, 8));
        if (page_.Interpretation == Photometric::WhiteIsZero) IEInvertBytes(scratch_.data(), scratch_.size());
        return IECopyBitsBlock(row, scratch_.data(), start.x(), 0, count);
    }

    const Target target{format, row + std::ptrdiff_t{start.x()} * BytesPerPixelOf(format), count};
    takesAlpha_ = alphaSample_ != 0 && bitmap.HasAlphaChannel();
    (this->*kernel_)(samples, target);
    if (takesAlpha_) StoreAlpha(samples, target, BeginAlphaChannel(bitmap).GetScanLine(start.y()) + start.x());
}

void RowConverter::StoreAlpha(const std::uint8_t* samples, const Target& target, std::uint8_t* alpha) const {
    const int inversion = isAlphaInverted_ ? 0xFF : 0;
    for (int x = 0; x < target.Count; ++x) alpha[x] = ByteOfSample(samples, x * samples_ + alphaSample_) ^ inversion;
    // Deep colours are restored before they lose their low bits, and inks before they are turned into colours.
    if (!isPremultiplied_ || page_.BitsPerSample != 8 || page_.Interpretation == Photometric::Cmyk) return;
    for (int x = 0; x < target.Count; ++x) target.Colors()[x] = Unpremultiply(target.Colors()[x], alpha[x]);
}

// The most significant byte of a sample of 8 or 16 bits.
std::uint8_t RowConverter::ByteOfSample(const std::uint8_t* samples, std::size_t index) const {
    return page_.BitsPerSample == 16 ? WordAt(samples, index) >> 8 : samples[index];
}

// One byte for each sample.
const std::uint8_t* RowConverter::Unpack(const std::uint8_t* samples, int count) {
    const int bits = page_.BitsPerSample;
    if (bits == 8) return samples;
    scratch_.resize(count * samples_);
    BitReader in({samples, CeilDiv(scratch_.size() * bits, 8)});
    for (std::uint8_t& sample : scratch_) sample = in.Read(bits);
    return scratch_.data();
}

// The first bytes of each pixel, without the samples that follow them.
const std::uint8_t* RowConverter::Gather(const std::uint8_t* samples, std::size_t bytesKept, int count) {
    const std::size_t pixelSize = samples_ * page_.BitsPerSample / 8;
    if (bytesKept == pixelSize) return samples;
    scratch_.resize(count * bytesKept);
    for (int x = 0; x < count; ++x) std::copy_n(samples + x * pixelSize, bytesKept, &scratch_[x * bytesKept]);
    return scratch_.data();
}

void RowConverter::Convert(const std::uint8_t* run, TIEColorRunFormat format, const Target& target) const {
    ConvertPixelRun(run, format, target.Pixels, iecmsBGR, target.Count, &profiles_);
}

void RowConverter::StoreRgb(const std::uint8_t* samples, const Target& target) {
    if (!takesAlpha_ && samples_ <= 4) return Convert(Gather(samples, 3, target.Count), iecmsRGB, target);
    for (int x = 0; x < target.Count; ++x, samples += samples_) {
        target.Colors()[x] = IEMakeRGB(samples[0], samples[1], samples[2]);
    }
}

void RowConverter::StoreRgb48(const std::uint8_t* samples, const Target& target) {
    const std::uint8_t* words = Gather(samples, sizeof(TRGB48), target.Count);
    if (takesAlpha_ && isPremultiplied_) UnpremultiplyWords(samples, target.Count);
    if (target.Format != ieRGB48) return Convert(words, iecmsRGB48, target);
    std::copy_n(words, target.Count * sizeof(TRGB48), target.Pixels);
}

// Gather has copied the colours of a pixel with alpha into the scratch row.
void RowConverter::UnpremultiplyWords(const std::uint8_t* samples, int count) {
    for (int x = 0; x < count; ++x) {
        const std::uint16_t alpha = WordAt(samples, x * samples_ + alphaSample_);
        for (int channel = 0; channel < 3; ++channel) {
            std::uint8_t* word = &scratch_[(3 * x + channel) * 2];
            Store<std::uint16_t>(word, UnpremultiplyWord(Load<std::uint16_t>(word), alpha));
        }
    }
}

void RowConverter::StoreRgb15(const std::uint8_t* samples, const Target& target) {
    for (int x = 0; x < target.Count; ++x) {
        const auto channel = [&](int shift) { return (WordAt(samples, x) >> shift & 0x1F) << 3; };
        target.Colors()[x] = IEMakeRGB(channel(10), channel(5), channel(0));
    }
}

void RowConverter::StoreIndexes(const std::uint8_t* samples, const Target& target) {
    const std::uint8_t* indexes = Unpack(samples, target.Count);
    if (target.Format == ie8p) {
        std::copy_n(indexes, target.Count, target.Pixels);
    } else if (target.Format == ie8g) {
        for (int x = 0; x < target.Count; ++x) target.Pixels[x] = palette_[indexes[x]].G;
    } else {
        for (int x = 0; x < target.Count; ++x) target.Colors()[x] = palette_[indexes[x * samples_]];
    }
}

void RowConverter::StoreGrayWithExtras(const std::uint8_t* samples, const Target& target) {
    Convert(Gather(samples, 1, target.Count), iecmsGray8, target);
}

void RowConverter::StoreGray16(const std::uint8_t* samples, const Target& target) {
    const int inversion = page_.Interpretation == Photometric::WhiteIsZero ? 0xFFFF : 0;
    const int shift = page_.Software.startsWith(u"Look@Molli v1.1") ? 4 : 8;  // that program uses 12 bits of the 16
    for (int x = 0; x < target.Count; ++x) {
        std::uint16_t level = WordAt(samples, x * samples_) ^ inversion;
        if (takesAlpha_ && isPremultiplied_)
            level = UnpremultiplyWord(level, WordAt(samples, x * samples_ + alphaSample_));
        if (target.Format == ie16g) {
            Store<std::uint16_t>(target.Pixels + 2 * x, level);
        } else {
            target.Colors()[x] = GrayRGB(level >> shift & 0xFF);
        }
    }
}

void RowConverter::StoreInks(const std::uint8_t* samples, const Target& target) {
    const std::size_t sampleSize = page_.BitsPerSample / 8;
    scratch_.resize(target.Count * sizeof(TCMYK));
    std::uint8_t* inks = target.Format == ieCMYK ? target.Pixels : scratch_.data();
    const bool isPremultiplied = takesAlpha_ && isPremultiplied_;
    for (std::size_t i = 0; i < scratch_.size(); ++i) {
        const std::size_t sample = i / 4 * samples_ + i % 4;
        std::uint8_t ink = samples[(sample + 1) * sampleSize - 1];  // its most significant byte
        // Only pages of 8 bits have more than four samples.
        if (isPremultiplied) ink = UnpremultiplyByte(ink, samples[i / 4 * samples_ + alphaSample_]);
        inks[i] = ~ink;
    }
    if (target.Format != ieCMYK) Convert(inks, iecmsCMYK, target);
}

void RowConverter::StoreLab(const std::uint8_t* samples, const Target& target) {
    Convert(samples, iecmsCIELab, target);
}

// Each pair of pixels is Y0, Y1, Cb, Cr.
void RowConverter::StoreYCbCr(const std::uint8_t* samples, const Target& target) {
    scratch_.clear();
    for (std::ptrdiff_t x = 0; x < target.Count; ++x) {
        const std::uint8_t* pair = samples + x / 2 * 4;
        for (const std::uint8_t value : {pair[x % 2], pair[2], pair[3]}) scratch_.push_back(value);
    }
    Convert(scratch_.data(), iecmsYCbCr, target);
}

}  // namespace qm::tiff

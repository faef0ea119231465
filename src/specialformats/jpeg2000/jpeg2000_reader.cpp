#include <algorithm>
#include <vector>

#include "formats/common/reading.h"
#include "imagecore/bitmap/color_words.h"
#include "imagecore/library/settings.h"
#include "platform/arithmetic.h"
#include "specialformats/jpeg2000/code_stream_claims.h"
#include "specialformats/jpeg2000/jpeg2000_codec.h"

namespace qm::jpeg2000 {
namespace {

constexpr std::string_view kFirstMarkers = "\xFF\x4F\xFF\x51";  // start of code stream, image size

// What a chroma sample adds to the luma.
struct YCbCrTables {
    std::array<int, 256> CrToRed, CbToBlue, CrToGreen, CbToGreen;

    TRGB ToRGB(int y, int cb, int cr) const {
        return IEMakeRGB(ClampByte(y + CrToRed[cr]), ClampByte(y + CbToGreen[cb] + CrToGreen[cr]),
                         ClampByte(y + CbToBlue[cb]));
    }
};

YCbCrTables Jpeg2000BuildYCbCrTables() {
    constexpr float kRed = 0.299F;
    constexpr float kGreen = 0.587F;
    constexpr float kBlue = 0.114F;
    constexpr float kCrToRed = 2 - 2 * kRed;
    constexpr float kCbToBlue = 2 - 2 * kBlue;
    YCbCrTables tables;
    for (int sample = 0; sample < 256; ++sample) {
        const double chroma = sample - 128;
        tables.CrToRed[sample] = Round(kCrToRed * chroma);
        tables.CbToBlue[sample] = Round(kCbToBlue * chroma);
        tables.CrToGreen[sample] = -Round(kRed * kCrToRed / kGreen * chroma);
        tables.CbToGreen[sample] = -Round(kBlue * kCbToBlue / kGreen * chroma);
    }
    return tables;
}

const YCbCrTables& ColorTables() {
    static const YCbCrTables tables = Jpeg2000BuildYCbCrTables();
    return tables;
}

QSize SizeOf(const opj_image_t& image) {
    return {ClampInt(image.x1 - image.x0), ClampInt(image.y1 - image.y0)};
}

// A code stream names no colour space.
TIEJ2kColorSpace ColorSpaceOf(const opj_image_t& image) {
    if (image.color_space == OPJ_CLRSPC_CMYK || image.color_space == OPJ_CLRSPC_EYCC) {
        throw CorruptInput("Unsupported JPEG 2000 colour space");
    }
    if (image.color_space == OPJ_CLRSPC_GRAY || image.numcomps < 3) return TIEJ2kColorSpace::Gray;
    return image.color_space == OPJ_CLRSPC_SYCC ? TIEJ2kColorSpace::YCbCr : TIEJ2kColorSpace::RGB;
}

// Moves into the code stream's box (15444-1 I.4).
void SkipToCodeStream(ByteReader& in) {
    while (true) {
        const std::int64_t start = in.Position();
        std::int64_t length = in.U32();
        const bool isCodeStream = AsChars(in.View(4)) == "jp2c";
        if (length == 1) length = in.I64();
        if (isCodeStream) return;
        if (length < 8 || length > in.Size()) throw CorruptInput("Impossible JP2 box");
        in.Seek(start + length);
    }
}

// Moves into the code stream of a JP2 file, and reads what its headers claim.
bool ReadClaims(ByteReader& in, CodeStreamClaims& claims) {
    in.Order = ByteOrder::Big;
    if (!StartsWith(in.Peek(kFirstMarkers.size()), kFirstMarkers)) SkipToCodeStream(in);
    return ReadCodeStreamClaims(in, claims);
}

// The codec keeps every component of the picture in 32-bit samples, also those beyond the colours and opacity that
// are read of it, and the picture is made beside them; and it builds every precinct and code block of a tile at once.
// The picture is reserved at `format`, with an alpha channel where a component is left for one.
LoadBudget::Share TakeComponents(const CodeStreamClaims& claims, TIEPixelFormat format) {
    constexpr int kBytesPerSample = 4;
    constexpr int kBytesPerCodeBlock = 352;  // as measured, with its share of the tag trees of its precinct
    constexpr int kBytesPerPrecinct = 224;
    const double samples = static_cast<double>(claims.Size.width()) * claims.Size.height() * claims.ComponentCount;
    const QString components =
        claims.ComponentCount == 1 ? QString("1 component") : QString("%1 components").arg(claims.ComponentCount);
    const QString what = DescribeSize(claims.Size) + ", with the codec's " + components + " of 32-bit samples,";
    const bool withAlpha = format == ie24RGB && (claims.ComponentCount == 2 || claims.ComponentCount > 3);
    ReservePicture(claims.Size, format, withAlpha, what);
    return LoadBudget::Current().Take(
        LoadPart::Components,
        samples * kBytesPerSample + claims.CodeBlocks * kBytesPerCodeBlock + claims.Precincts * kBytesPerPrecinct,
        what);
}

// Each takes the codec some microseconds, also when it is empty: 4x4 blocks on 4000 x 4000 pixels took 9 s.
void RequireFewCodeBlocks(const CodeStreamClaims& claims) {
    constexpr double kMostCodeBlocks = 1 << 19;
    if (claims.CodeBlocks + claims.Precincts > kMostCodeBlocks) {
        throw CorruptInput(QString("Too many JPEG 2000 code blocks and precincts, more than %1").arg(kMostCodeBlocks));
    }
}

// The decoded components, and their share of the load while they last.
struct Decoded {
    LoadBudget::Share Components;
    Image Picture;
};

// `format` is the largest that the picture is made in.
Decoded Decode(TStream& stream, bool headerOnly, TIEPixelFormat format) {
    const bool isJp2 = IsJp2Stream(stream);
    if (!isJp2 && !IsJ2kCodestream(stream)) throw CorruptInput("No JPEG 2000 data");
    CodeStreamClaims claims;
    bool isWhole = false;
    QString damage;
    const bool isPlausible = TestContent(stream, [&](ByteReader& in) {
        try {
            const bool hasTiles = ReadClaims(in, claims);
            isWhole = true;
            return hasTiles;
        } catch (const CorruptInput& error) {
            damage = error.Message();
            return false;
        }
    });
    if (!damage.isEmpty()) throw CorruptInput(damage);
    if (!isWhole || RemainingBytes(stream) < claims.FewestBytes) throw TruncatedInput();
    if (!isPlausible) throw CorruptInput("Impossible picture size");
    RequireAllowedSize(claims.Size);
    Decoded decoded{TakeComponents(claims, format), nullptr};
    RequireFewCodeBlocks(claims);
    const CodecStream source(stream, CodecStream::Reading);
    const Codec codec(
        opj_create_decompress(CodecFormat(isJp2 ? Jpeg2000Container::Jp2 : Jpeg2000Container::CodeStream)));
    const CodecErrors errors(codec.get());
    opj_dparameters_t options;
    opj_set_default_decoder_parameters(&options);
    if (!opj_setup_decoder(codec.get(), &options)) throw EOutOfMemory();
    if (!headerOnly) UseAllProcessors(codec.get());

    opj_image_t* header = nullptr;
    const bool hasHeader = opj_read_header(source.Get(), codec.get(), &header);
    decoded.Picture = Image(header);
    const Image& image = decoded.Picture;
    if (!hasHeader || !image || image->numcomps == 0) throw CorruptInput(errors.Explain("Damaged JPEG 2000 header"));
    if (headerOnly) return decoded;

    if (!opj_decode(codec.get(), source.Get(), image.get()) || !opj_end_decompress(codec.get(), source.Get())) {
        throw CorruptInput(errors.Explain("Damaged JPEG 2000 data"));
    }
    return decoded;
}

// The component that a channel definition calls opacity, else the one behind the colours. -1 for none.
int AlphaComponent(const opj_image_t& image) {
    const int colorCount = ColorSpaceOf(image) == TIEJ2kColorSpace::Gray ? 1 : 3;
    for (int index = 0; std::cmp_less(index, image.numcomps); ++index) {
        if (image.comps[index].alpha != 0) return index;
    }
    return std::cmp_greater(image.numcomps, colorCount) ? colorCount : -1;
}

void Describe(const opj_image_t& image, TIOParamsVals& params) {
    params.J2KColorSpace = ColorSpaceOf(image);  // so that a save over the file keeps its kind
    params.SamplesPerPixel = (ColorSpaceOf(image) == TIEJ2kColorSpace::Gray ? 1 : 3) + (AlphaComponent(image) >= 0);
    params.BitsPerSample = static_cast<int>(image.comps[0].prec);
    params.SetImageCount(1);
    params.SetImageSize(SizeOf(image));
    params.FreeColorMap();
    SetDefaultResolution(params);
}

// One decoded component at the picture's size: a subsampled one repeats its samples.
class Plane {
public:
    Plane(const opj_image_t& image, int index)
        : component_(image.comps[index]), top_(image.y0), columns_(SizeOf(image).width()), row_(columns_.size()) {
        if (!component_.data || component_.w == 0 || component_.h == 0 || component_.prec == 0 ||
            component_.prec > 31) {
            throw CorruptInput("Impossible JPEG 2000 component");
        }
        for (std::size_t x = 0; x < columns_.size(); ++x) {
            columns_[x] = Jpeg2000MapCoordinate(image.x0 + x, component_.x0, component_.dx, component_.w);
        }
    }

    int Precision() const { return static_cast<int>(component_.prec); }

    void ReadRow(int y, auto* target, auto convert) const {
        const std::size_t row = Jpeg2000MapCoordinate(top_ + y, component_.y0, component_.dy, component_.h);
        const std::int32_t* samples = component_.data + row * component_.w;
        for (const std::uint32_t column : columns_) *target++ = convert(samples[column]);
    }

    // Eight bits of each sample, counted from the lowest value: the top eight of more, and fewer scaled to 0..255.
    // They last until the next call.
    ByteView ByteRow(int y) {
        const std::uint32_t bias = component_.sgnd ? 1U << (Precision() - 1) : 0;
        if (Precision() < 8) {
            const std::uint32_t largest = (1U << Precision()) - 1;
            ReadRow(y, row_.data(),
                    [=](std::uint32_t sample) { return ((sample + bias) * 255 + largest / 2) / largest; });
        } else {
            const int unusedBits = 32 - Precision();
            ReadRow(y, row_.data(), [=](std::uint32_t sample) { return (sample + bias) << unusedBits >> 24; });
        }
        return row_;
    }

private:
    // From the reference grid to the component's own, on which its origin is given.
    static std::uint32_t Jpeg2000MapCoordinate(std::int64_t onGrid, std::int64_t origin, int step, std::int64_t count) {
        return std::clamp<std::int64_t>(onGrid / step - origin, 0, count - 1);
    }

    const opj_image_comp_t& component_;
    std::int64_t top_;
    std::vector<std::uint32_t> columns_;
    Bytes row_;
};

void ForEachRow(const TIEBitmap& bitmap, TIEProgressState& progress, const std::function<void(int y)>& store) {
    progress.Begin(bitmap.GetHeight());
    for (int y = 0; y < bitmap.GetHeight() && !progress.Aborted(); ++y) {
        store(y);
        progress.Advance();
    }
}

void StoreGray(const opj_image_t& image, TIEBitmap& bitmap, TIEProgressState& progress) {
    Plane gray(image, 0);
    const bool isBilevel = gray.Precision() == 1;
    AllocateImage(bitmap, SizeOf(image), isBilevel ? ie1g : ie24RGB);
    ForEachRow(bitmap, progress, [&](int y) {
        const ByteView levels = gray.ByteRow(y);
        if (isBilevel) {
            for (int x = 0; x < bitmap.GetWidth(); ++x) bitmap.Set1BitPixel(x, y, levels[x] != 0);
        } else {
            std::ranges::transform(levels, bitmap.Row<TRGB>(y),
                                   [](int level) { return IEMakeRGB(level, level, level); });
        }
    });
}

void StoreColors(const opj_image_t& image, TIEBitmap& bitmap, TIEProgressState& progress) {
    std::array planes{Plane(image, 0), Plane(image, 1), Plane(image, 2)};
    const YCbCrTables* tables = ColorSpaceOf(image) == TIEJ2kColorSpace::YCbCr ? &ColorTables() : nullptr;
    AllocateImage(bitmap, SizeOf(image), ie24RGB);
    ForEachRow(bitmap, progress, [&](int y) {
        const ByteView first = planes[0].ByteRow(y);
        const ByteView second = planes[1].ByteRow(y);
        const ByteView third = planes[2].ByteRow(y);
        TRGB* row = bitmap.Row<TRGB>(y);
        for (std::size_t x = 0; x < first.size(); ++x) {
            row[x] = tables ? tables->ToRGB(first[x], second[x], third[x]) : IEMakeRGB(first[x], second[x], third[x]);
        }
    });
}

void StoreAlpha(Plane plane, TIEBitmap& alpha) {
    for (int y = 0; y < alpha.GetHeight(); ++y) std::ranges::copy(plane.ByteRow(y), alpha.GetScanLine(y));
}

void ReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly, TIEProgressState& progress) {
    const Decoded decoded = Decode(stream, paramsOnly, ie24RGB);
    const Image& image = decoded.Picture;
    Describe(*image, params);
    if (paramsOnly) return;
    if (ColorSpaceOf(*image) == TIEJ2kColorSpace::Gray) {
        StoreGray(*image, bitmap, progress);
    } else {
        StoreColors(*image, bitmap, progress);
    }
    if (const int alpha = AlphaComponent(*image); alpha >= 0 && !progress.Aborted()) {
        StoreAlpha(Plane(*image, alpha), BeginAlphaChannel(bitmap));
        DropOpaqueAlphaChannel(bitmap);
    }
}

void ReadGraySamples(TStream& stream, TIEBitmap& bitmap, TIEProgressState& progress) {
    const Decoded decoded = Decode(stream, false, ie16g);
    const Image& image = decoded.Picture;
    const Plane gray(*image, 0);
    if (gray.Precision() > 16) throw CorruptInput("Unsupported JPEG 2000 precision");
    const bool isDeep = gray.Precision() > 8;
    AllocateImage(bitmap, SizeOf(*image), isDeep ? ie16g : ie8g);
    ForEachRow(bitmap, progress, [&](int y) {
        isDeep ? gray.ReadRow(y, bitmap.Row<std::uint16_t>(y), std::identity())
               : gray.ReadRow(y, bitmap.GetScanLine(y), std::identity());
    });
}

}  // namespace
}  // namespace qm::jpeg2000

namespace qm {

bool IsJp2Stream(TStream& stream) {
    using namespace std::string_view_literals;
    constexpr std::string_view kSignatureBox = "\0\0\0\x0CjP  \r\n\x87\n"sv;
    return StartsWith(PeekBytes(stream, kSignatureBox.size()), kSignatureBox);
}

bool IsJ2kCodestream(TStream& stream) {
    return StartsWith(PeekBytes(stream, jpeg2000::kFirstMarkers.size()), jpeg2000::kFirstMarkers);
}

void Jpeg2000ReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                       TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { jpeg2000::ReadImage(stream, bitmap, params, paramsOnly, progress); });
}

void Jpeg2000ReadGraySamples(TStream& stream, TIEBitmap& bitmap, TIEProgressState& progress) {
    AbortOnFailure(progress, [&] { jpeg2000::ReadGraySamples(stream, bitmap, progress); });
}

void Jpeg2000Initialize() {
    jpeg2000::ColorTables();
}

}  // namespace qm

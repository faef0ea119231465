#include "specialformats/dicom/dicom_pixels.h"

#include "formats/common/reading.h"
#include "formats/jpeg/jpeg_format.h"
#include "imagecore/bitmap/color_words.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/color/color_spaces.h"
#include "platform/io/memory_stream.h"
#include "specialformats/dicom/dicom_encapsulation.h"
#include "specialformats/dicom/dicom_lossless.h"
#include "specialformats/dicom/dicom_native.h"
#include "specialformats/dicom/dicom_rle.h"
#include "specialformats/dicom/dicom_window.h"
#include "specialformats/jpeg2000/code_stream_markers.h"
#include "specialformats/jpeg2000/jpeg2000_format.h"

namespace qm::dicom {
namespace {

using enum TransferSyntax;

bool HasPalette(const TDICOMContext& context) {
    return context.SamplesPerPixel == 1 && context.Photometric == "PALETTE COLOR";
}

// For the codings whose samples arrive without a colour model of their own.
void RequireKnownLayout(const TDICOMContext& context) {
    // Packed eight to a byte, one frame behind the other across byte boundaries (PS3.5 8.1.1).
    if (context.BitsAllocated == 1) throw CorruptInput("Unsupported DICOM samples of one bit");
    const bool isKnownColor = context.SamplesPerPixel == 3 && context.BitsStored <= 8 &&
                              context.PlanarConfiguration <= 1 &&
                              (context.Photometric == "YBR_FULL" || !context.Photometric.startsWith("YBR"));
    const bool lacksPalette =
        HasPalette(context) &&
        std::ranges::any_of(context.Palettes, [](const PaletteTable& table) { return table.Entries.empty(); });
    if (context.Size.isEmpty() || context.BitsStored == 0 || context.BytesPerSample() > 2 || lacksPalette ||
        (context.SamplesPerPixel != 1 && !isKnownColor)) {
        throw CorruptInput("Unsupported DICOM pixel layout");
    }
}

// A signed index counts from the table's first value, which is signed too.
TRGB48 PaletteColor(const TDICOMContext& context, int sample) {
    const int value = StoredValue(sample, context.BitsStored > 8 ? 16 : 8, context);
    const auto& [red, green, blue] = context.Palettes;
    return {red(value), green(value), blue(value)};
}

// Colours of fewer bits than 8 are brought to the whole range, however they were coded.
std::uint8_t ColorLevel(int sample, const TDICOMContext& context) {
    const int largest = (1 << std::clamp(context.BitsStored, 1, 8)) - 1;
    return static_cast<std::uint8_t>((StoredValue(sample, 8, context) & largest) * 255 / largest);
}

TIEBitmap PictureOfSamples(const Samples& samples, const TDICOMContext& context) {
    using Pixel = const std::uint16_t*;
    const auto paint = [&](TIEPixelFormat format, auto colorOf) {
        TIEBitmap picture = NewPicture(context.Size, format);
        Pixel pixel = samples.data();
        for (int y = 0; y < picture.GetHeight(); ++y) {
            for (auto& color : std::span(picture.Row<decltype(colorOf(pixel))>(y), picture.GetWidth())) {
                color = colorOf(pixel);
                pixel += context.SamplesPerPixel;
            }
        }
        return picture;
    };

    const bool isDeep = context.BitsStored > 8;
    if (context.SamplesPerPixel == 3) {
        const auto toRgb = context.Photometric == "YBR_FULL" ? IEYCbCrToRGB : IEMakeRGB;
        return paint(ie24RGB, [&](Pixel pixel) {
            return toRgb(ColorLevel(pixel[0], context), ColorLevel(pixel[1], context), ColorLevel(pixel[2], context));
        });
    }
    if (!HasPalette(context)) {
        return isDeep ? paint(ie16g, [](Pixel pixel) { return *pixel; })
                      : paint(ie8g, [](Pixel pixel) { return static_cast<std::uint8_t>(*pixel); });
    }
    if (isDeep) return paint(ieRGB48, [&](Pixel pixel) { return PaletteColor(context, *pixel); });
    return paint(ie24RGB, [&](Pixel pixel) {
        const TRGB48 color = PaletteColor(context, *pixel);
        return IEMakeRGB(color.R / 257, color.G / 257, color.B / 257);
    });
}

// The grey levels of a decoded picture, as samples of the depth that the picture holds.
Samples SamplesOf(const TIEBitmap& picture) {
    Samples samples;
    samples.reserve(CheckedSize(picture.GetWidth(), picture.GetHeight()));
    for (int y = 0; y < picture.GetHeight(); ++y) {
        if (picture.GetPixelFormat() == ie16g) {
            std::ranges::copy(std::span(picture.Row<std::uint16_t>(y), picture.GetWidth()), back_inserter(samples));
        } else {
            std::ranges::copy(std::span(picture.GetScanLine(y), picture.GetWidth()), back_inserter(samples));
        }
    }
    return samples;
}

// Whether a JPEG 2000 code stream's coding style (15444-1 A.6.1) has the components of its tiles transformed. Without
// that, a YBR_FULL picture comes out of the codec as luma and chroma, which are ours to turn into colours.
bool HasComponentTransform(ByteView codeStream) {
    ByteReader in(codeStream);
    in.Order = ByteOrder::Big;
    // A JP2 file names its colour space itself.
    if (in.Remaining() < 2 || in.U16() != jpeg2000::kStartOfCodeStream) return true;
    while (in.Remaining() >= 4) {
        const std::uint16_t marker = in.U16();
        const int length = in.U16();
        if (marker == jpeg2000::kStartOfTile || length < 2) break;
        if (marker == jpeg2000::kCodingStyle) {
            in.Skip(4);  // the style, the progression order and the number of layers
            return in.U8() != 0;
        }
        in.Skip(length - 2);
    }
    return false;
}

TIEBitmap LumaAndChromaToColors(const TIEBitmap& picture) {
    TIEBitmap colors = NewBitmap(picture.GetSize(), ie24RGB);
    for (int y = 0; y < picture.GetHeight(); ++y) {
        std::ranges::transform(std::span(picture.Row<TRGB>(y), picture.GetWidth()), colors.Row<TRGB>(y),
                               [](TRGB stored) { return IEYCbCrToRGB(stored.R, stored.G, stored.B); });
    }
    return colors;
}

// The codec of a baseline JPEG frame reads its colour model from the markers, which DICOM's photometric
// interpretation overrides: RGB is stored untransformed (PS3.5 8.2.1). Palette indexes come as grey levels.
TIEBitmap DecodeEmbeddedPicture(Bytes frame, const TDICOMContext& context, TIEProgressState& progress) {
    const bool needsYCbCr = context.Syntax == Jpeg2000 && context.SamplesPerPixel == 3 &&
                            context.Photometric == "YBR_FULL" && !HasComponentTransform(frame);
    TMemoryStream stream(std::move(frame));
    TIEBitmap picture;
    TIOParamsVals scratch;
    if (context.Syntax == BaselineJpeg) {
        JpegReadImage(stream, picture, scratch,
                      {.NativeFormat = true, .StoredRGB = context.SamplesPerPixel == 3 && context.Photometric == "RGB"},
                      progress);
    } else if (context.SamplesPerPixel == 1) {
        Jpeg2000ReadGraySamples(stream, picture, progress);
    } else {
        Jpeg2000ReadImage(stream, picture, scratch, false, progress);
    }
    if (progress.Aborted()) return picture;
    if (HasPalette(context)) {
        if (picture.GetPixelFormat() != ie8g && picture.GetPixelFormat() != ie16g) {
            throw CorruptInput("A palette picture with colours");
        }
        return PictureOfSamples(SamplesOf(picture), context);
    }
    return needsYCbCr ? LumaAndChromaToColors(picture) : picture;
}

TIEBitmap DecodeStoredValues(ByteReader& in, const TDICOMContext& context, int index, TIEProgressState& progress) {
    std::optional<Bytes> fragments = ReadEncapsulatedFrame(in, context, index);
    const auto takeFrame = [&] { return fragments ? std::move(*fragments) : in.ReadBytes(in.Remaining()); };
    if (context.Syntax == BaselineJpeg || context.Syntax == Jpeg2000) {
        if (HasPalette(context)) RequireKnownLayout(context);
        return DecodeEmbeddedPicture(takeFrame(), context, progress);
    }
    RequireKnownLayout(context);
    // The samples of every coding are held beside the picture that is made of them.
    const LoadBudget::Share decoding = LoadBudget::Current().Take(
        LoadPart::Decoding, static_cast<double>(SampleCount(context)) * sizeof(Samples::value_type),
        DescribeSize(context.Size) + " in its decoded samples");
    Samples samples;
    if (context.Syntax == Rle) {
        samples = DecodeRleSamples(takeFrame(), context, progress);
    } else if (context.Syntax == LosslessJpeg) {
        samples = LosslessJpegDecode(takeFrame(), context, progress);
    } else if (context.Syntax != Mpeg2 && !fragments) {
        samples = ReadNativeSamples(in, context, index, progress);
    } else {
        throw CorruptInput("Unsupported DICOM transfer syntax");
    }
    return progress.Aborted() ? TIEBitmap() : PictureOfSamples(samples, context);
}

// Grey values are windowed however they are coded; colours are shown as they are.
bool TakesWindow(TIEPixelFormat format) {
    return format == ie8g || format == ie16g;
}

}  // namespace

TIEBitmap DicomDecodePixelData(ByteReader& in, const TDICOMContext& context, int frame, TIEProgressState& progress) {
    if (!context.PixelDataPosition) throw CorruptInput("No pixel data");
    in.Seek(*context.PixelDataPosition);
    TIEBitmap picture = DecodeStoredValues(in, context, frame, progress);
    if (progress.Aborted()) return picture;
    if (TakesWindow(picture.GetPixelFormat())) DicomWindow(picture, context);
    DicomInvertMonochrome(picture, context);
    return picture;
}

}  // namespace qm::dicom

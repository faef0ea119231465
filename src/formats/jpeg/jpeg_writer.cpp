#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "formats/common/writing.h"
#include "formats/jpeg/jpeg_codec.h"
#include "formats/tiff/exif_block.h"
#include "imagecore/bitmap/carried_samples.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/color/pixel_run.h"
#include "imagecore/library/settings.h"

namespace qm::jpeg {
namespace {

J_COLOR_SPACE ToCodec(TIEJpegColorSpace space) {
    switch (space) {
        case TIEJpegColorSpace::Gray: return JCS_GRAYSCALE;
        case TIEJpegColorSpace::YCbCr: return JCS_YCbCr;
        case TIEJpegColorSpace::CMYK: return JCS_CMYK;
        case TIEJpegColorSpace::YCCK: return JCS_YCCK;
        default: return JCS_RGB;
    }
}

UINT16 Density(int dpi, int fallback) {
    return std::clamp(dpi > 0 ? dpi : fallback, 1, 0xFFFF);
}

// `sampling` is that of carried inks, which are coded again as their file coded them; libjpeg's own for YCCK halves
// the colour, which would lose more than coding them again costs.
void Configure(jpeg_compress_struct& info, const TIEBitmap& image, const TIOParamsVals& params,
               std::span<const ChannelSampling> sampling) {
    const J_COLOR_SPACE space = ToCodec(params.JPEGColorSpace);
    const bool hasInks = space == JCS_CMYK || space == JCS_YCCK;
    info.image_width = image.GetWidth();
    info.image_height = image.GetHeight();
    info.input_components = hasInks ? 4 : 3;
    info.in_color_space = hasInks ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, space);

    info.density_unit = 1;  // per inch
    info.X_density = Density(params.GetDpiX(), IEDefaultDpiX);
    info.Y_density = Density(params.GetDpiY(), IEDefaultDpiY);
    info.dct_method = ToDctMethod(params.JPEGDCTMethod);
    info.optimize_coding = params.JPEGOptimalHuffman;
    info.smoothing_factor = std::clamp(params.JPEGSmooth, 0, 100);
    jpeg_set_quality(&info, params.JPEGQuality, TRUE);
    if (space == JCS_YCbCr) {
        info.comp_info[0].h_samp_factor = params.JPEGSubsampling == TIEJpegSubsampling::None ? 1 : 2;
        info.comp_info[0].v_samp_factor = params.JPEGSubsampling == TIEJpegSubsampling::High ? 2 : 1;
    }
    if (std::cmp_equal(sampling.size(), info.num_components)) {
        for (int index = 0; index < info.num_components; ++index) {
            info.comp_info[index].h_samp_factor = sampling[index].Horizontal;
            info.comp_info[index].v_samp_factor = sampling[index].Vertical;
        }
    }
    // Readers take three components behind a JFIF header for YCbCr, but four by the Adobe marker alone.
    if (hasInks) info.write_JFIF_header = TRUE;
    if (params.JPEGProgressive) jpeg_simple_progression(&info);
}

// Where there is no JFIF header to hold the density, an EXIF block does, unless the markers bring their own.
Bytes ResolutionExif(const jpeg_compress_struct& info, const TIEMarkerList& markers) {
    if (info.write_JFIF_header || markers.IndexOfMarker(kJpegApp1, IEIsExifBlock) >= 0) return {};
    TIOParamsVals resolution;
    resolution.SetDpiX(info.X_density);
    resolution.SetDpiY(info.Y_density);
    return IESaveExifToBuffer(resolution, true);
}

void WriteMarkers(JpegCompressor& codec, TIEMarkerList& markers) {
    const auto write = [&](std::uint8_t type, ByteView data) {
        codec.Call([&] { jpeg_write_marker(&codec.Info, type, data.data(), data.size()); });
    };
    Bytes exif = ResolutionExif(codec.Info, markers);
    markers.SortMarkers();
    for (const TIEMarkerList::Marker& marker : markers) {
        if (!exif.empty() && marker.Type >= kJpegApp1) write(kJpegApp1, std::exchange(exif, {}));
        // An APP14 marker from another file would name the wrong colour transform.
        if (marker.Type == kJpegApp14 || marker.Data.size() > kJpegMaxPayloadSize) continue;
        write(marker.Type, marker.Data);
    }
    if (!exif.empty()) write(kJpegApp1, exif);
}

void WriteRows(JpegCompressor& codec, const TIEBitmap& image, const JpegWriteOptions& options,
               TIEProgressState& progress) {
    const bool hasInks = codec.Info.in_color_space == JCS_CMYK;
    std::vector<TCMYK> inks(hasInks ? image.GetWidth() : 0);
    progress.Begin(image.GetHeight());
    for (int y = 0; y < image.GetHeight() && !progress.Aborted(); ++y) {
        auto* row = const_cast<JSAMPROW>(image.GetScanLine(y));  // the codec only reads it
        if (hasInks) {
            if (image.GetPixelFormat() == ieCMYK) {
                std::copy_n(reinterpret_cast<const TCMYK*>(row), inks.size(), inks.data());
            } else {
                ConvertPixelRun(row, iecmsBGR, inks.data(), iecmsCMYK, image.GetWidth());
            }
            if (options.PlainInks) IEInvertBytes(inks.data(), inks.size() * sizeof(TCMYK));
            row = reinterpret_cast<JSAMPROW>(inks.data());
        }
        codec.Call([&] { jpeg_write_scanlines(&codec.Info, &row, 1); });
        progress.Advance();
    }
}

bool HasInks(const TIOParamsVals& params) {
    const J_COLOR_SPACE space = ToCodec(params.JPEGColorSpace);
    return space == JCS_CMYK || space == JCS_YCCK;
}

// The inks that a load turned into colours, while the picture is still the one loaded: a round trip through colours
// would change them.
const CarriedSamples* CarriedInks(const TIEBitmap& bitmap, const TIOParamsVals& params) {
    const CarriedSamples* carried = params.Carried.get();
    if (!HasInks(params) || !carried || carried->BitsPerSample != 8 || !carried->Describe(bitmap, CarriedModel::Inks)) {
        return nullptr;
    }
    return carried;
}

void WriteImage(TStream& stream, const TIEBitmap& image, TIOParamsVals& params, const JpegWriteOptions& options,
                std::span<const ChannelSampling> sampling, TIEProgressState& progress) {
    JpegCompressor codec(stream);
    codec.Call([&] {
        Configure(codec.Info, image, params, sampling);
        jpeg_start_compress(&codec.Info, TRUE);
    });
    WriteMarkers(codec, params.JPEGMarkers);
    WriteRows(codec, image, options, progress);
    if (!progress.Aborted()) codec.Call([&] { jpeg_finish_compress(&codec.Info); });
}

}  // namespace
}  // namespace qm::jpeg

namespace qm {

void JpegWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    JpegWriteImage(stream, bitmap, params, {}, progress);
}

void JpegWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, const JpegWriteOptions& options,
                    TIEProgressState& progress) {
    if (bitmap.IsEmpty()) return progress.Abort(kNoPictureToSave);
    try {
        AbortOnFailure(progress, [&] {
            // Inks are written as they are; other pictures as 24-bit colours.
            const CarriedSamples* carried = jpeg::CarriedInks(bitmap, params);
            const std::optional<TIEBitmap> inks = carried ? std::optional(InksBitmapOf(*carried)) : std::nullopt;
            const TIEBitmap& source = inks ? *inks : bitmap;
            const ConvertedImage image =
                jpeg::HasInks(params) ? ConvertedImage(source, {ie24RGB, ieCMYK}) : ConvertedImage(source, {ie24RGB});
            const std::span<const ChannelSampling> sampling =
                carried ? carried->Sampling : std::span<const ChannelSampling>();
            jpeg::WriteImage(stream, *image, params, options, sampling, progress);
        });
    } catch (const EIEJpegException& error) {
        progress.Abort(error.Message());
        throw;
    }
}

}  // namespace qm

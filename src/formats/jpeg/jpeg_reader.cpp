#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "formats/common/reading.h"
#include "formats/jpeg/jpeg_codec.h"
#include "formats/jpeg/jpeg_metadata.h"
#include "imagecore/bitmap/carried_samples.h"
#include "imagecore/bitmap/pixel_runs.h"
#include "imagecore/color/pixel_run.h"
#include "imagecore/library/settings.h"
#include "platform/arithmetic.h"

namespace qm::jpeg {
namespace {

constexpr double kMaxPixelsPerByte = 8 * DCTSIZE2;  // a block takes at least one bit

TIEJpegColorSpace FromCodec(J_COLOR_SPACE space) {
    switch (space) {
        case JCS_GRAYSCALE: return TIEJpegColorSpace::Gray;
        case JCS_RGB: return TIEJpegColorSpace::RGB;
        case JCS_YCbCr: return TIEJpegColorSpace::YCbCr;
        case JCS_CMYK: return TIEJpegColorSpace::CMYK;
        case JCS_YCCK: return TIEJpegColorSpace::YCCK;
        default: throw CorruptInput("Unknown JPEG colour space");
    }
}

int ScaleDenominator(QSize image, const TIOParamsVals& params) {
    switch (params.JPEGScale) {
        case TIEJpegScale::FitSize: break;
        case TIEJpegScale::Half: return 2;
        case TIEJpegScale::Quarter: return 4;
        case TIEJpegScale::Eighth: return 8;
        default: return 1;
    }
    if (params.Width <= 0 || params.Height <= 0) return 1;
    for (const int denominator : {8, 4, 2}) {
        if (image.width() / denominator >= params.Width && image.height() / denominator >= params.Height)
            return denominator;
    }
    return 1;
}

class Reader {
public:
    Reader(TStream& stream, TIOParamsVals& params, const JpegReadOptions& options)
        : stream_(stream), params_(params), options_(options), available_(RemainingBytes(stream)) {}

    void ReadHeader();
    void ReadPixels(TIEBitmap& bitmap, TIEProgressState& progress);
    // Hands over what the codec has gathered, also after a failure.
    void Conclude();

    JpegRows Rows() const { return {rowsStored_, rowsFromData_}; }
    // The codec finds the end of image that stands in for the rest of a file cut short, which may make it doubt any
    // segment that it was reading: a table, a frame header or the markers before the first scan.
    QString ExplainFailure(const EIEJpegException& error) const {
        return codec_.SourceEnded() ? QString(kCutShort) : error.Message();
    }

private:
    void Describe();
    TIEPixelFormat ChooseOutput();
    double CoefficientBytes() const;
    void ReadRow(std::uint8_t* row);
    void KeepInkRow(const std::uint8_t* row);
    void KeepMarkers();
    void FinishImage();

    TStream& stream_;
    TIOParamsVals& params_;
    const JpegReadOptions& options_;
    std::int64_t available_;
    JpegDecompressor codec_;
    jpeg_decompress_struct& info_ = codec_.Info;
    bool appliesProfile_ = IEColorManagement && params_.GetInputICCProfile().RawSize() > 0;
    Bytes scratch_;                       // empty when the codec's rows go straight into the bitmap
    std::optional<CarriedSamples> inks_;  // of the file, where they are turned into colours
    int rowsStored_ = 0;
    int rowsFromData_ = 0;
    bool markersKept_ = false;
};

void Reader::ReadHeader() {
    constexpr unsigned kMaxMarkerLength = 0xFFFF;
    if (options_.Tables && options_.Tables != &stream_) {
        codec_.IEJpegSetStreamSource(*options_.Tables);
        codec_.IEJpegReadHeader(false);
    }
    codec_.IEJpegSetStreamSource(stream_);
    codec_.Call([&] {
        jpeg_save_markers(&info_, kJpegComment, kMaxMarkerLength);
        for (int type = kJpegApp0; type <= kJpegApp15; ++type) jpeg_save_markers(&info_, type, kMaxMarkerLength);
    });
    codec_.IEJpegReadHeader();
    Describe();
}

void Reader::Describe() {
    constexpr int kPerCentimeter = 2;
    const QSize size(info_.image_width, info_.image_height);
    params_.JPEGColorSpace = FromCodec(info_.jpeg_color_space);
    params_.JPEGScaleUsed = ScaleDenominator(size, params_);
    params_.JPEGProgressive = info_.progressive_mode;
    params_.SetImageCount(1);
    params_.SetImageSize(size);
    params_.BitsPerSample = 8;
    params_.SamplesPerPixel = info_.num_components;
    params_.FreeColorMap();
    const double toInches = info_.density_unit == kPerCentimeter ? 2.54 : 1;
    params_.SetDpiX(Trunc(info_.X_density * toInches));
    params_.SetDpiY(Trunc(info_.Y_density * toInches));
}

TIEPixelFormat Reader::ChooseOutput() {
    info_.dct_method = ToDctMethod(params_.JPEGDCTMethod);
    info_.scale_num = 1;
    info_.scale_denom = params_.JPEGScaleUsed;
    if (info_.num_components == 4) {
        info_.out_color_space = JCS_CMYK;
        return options_.NativeFormat ? ieCMYK : ie24RGB;
    }
    if (info_.num_components == 1 && options_.NativeFormat) return ie8g;
    if (info_.num_components == 3 && options_.StoredRGB) info_.jpeg_color_space = JCS_RGB;
    info_.out_color_space = info_.num_components == 3 && options_.KeepYCbCr ? info_.jpeg_color_space : JCS_EXT_BGR;
    return ie24RGB;
}

// A picture of several scans (progressive, or one scan a component) is decoded into a buffer of all its
// coefficients, 64 of 16 bits for each block. The header has named the components of the first scan.
double Reader::CoefficientBytes() const {
    if (!info_.progressive_mode && info_.comps_in_scan == info_.num_components) return 0;
    constexpr double kBlockBytes = DCTSIZE2 * sizeof(JCOEF);
    double blocks = 0;
    for (const jpeg_component_info& component : std::span(info_.comp_info, info_.num_components)) {
        blocks += static_cast<double>(component.width_in_blocks) * component.height_in_blocks;
    }
    return blocks * kBlockBytes;
}

void Reader::ReadPixels(TIEBitmap& bitmap, TIEProgressState& progress) {
    RequirePlausibleSize({params_.OriginalWidth, params_.OriginalHeight}, available_, kMaxPixelsPerByte);
    const TIEPixelFormat format = ChooseOutput();
    // A progressive decoder takes the memory of every coefficient as it starts, so the limits come before it.
    const int scale = info_.scale_denom;
    const QSize scaled((params_.OriginalWidth + scale - 1) / scale, (params_.OriginalHeight + scale - 1) / scale);
    RequireAllowedSize(scaled);
    const double pictureBytes = static_cast<double>(scaled.width()) * scaled.height() * BytesPerPixelOf(format);
    RequireAllowedBytes(CoefficientBytes() + pictureBytes, DescribeSize(scaled));
    codec_.IEJpegStartDecompress();
    const QSize size(info_.output_width, info_.output_height);
    params_.Width = size.width();
    params_.Height = size.height();
    AllocateImage(bitmap, size, format);

    const bool convertsInks = info_.out_color_space == JCS_CMYK && format == ie24RGB;
    const bool convertsColors = appliesProfile_ && info_.num_components == 3 && !options_.KeepYCbCr;
    if (convertsInks || convertsColors) scratch_.resize(CheckedSize(size.width(), info_.output_components));
    // A save over the file writes its inks again, which a round trip through colours would change.
    const double inkBytes = static_cast<double>(size.width()) * size.height() * 4;
    const bool holdsInks = info_.out_color_space == JCS_CMYK;
    if (holdsInks && options_.CarryInks && FitsLoadBudget(CoefficientBytes() + pictureBytes + inkBytes)) {
        inks_.emplace(
            CarriedSamples{.Model = CarriedModel::Inks, .Width = size.width(), .Height = size.height(), .Channels = 4});
        inks_->Samples.resize(inks_->RowSize() * inks_->Height);
        for (const jpeg_component_info& component : std::span(info_.comp_info, info_.num_components)) {
            inks_->Sampling.push_back({component.h_samp_factor, component.v_samp_factor});
        }
    }

    const int wanted = options_.MaxRows < 0 ? size.height() : options_.MaxRows;
    progress.Begin(size.height());
    while (rowsStored_ < std::min(wanted, size.height()) && !progress.Aborted()) {
        ReadRow(bitmap.GetScanLine(rowsStored_));
        ++rowsStored_;
        if (!codec_.LacksData()) rowsFromData_ = rowsStored_;
        progress.Advance();
    }
    if (rowsStored_ < wanted) progress.Abort(kCutShort);
    if (rowsStored_ == size.height()) FinishImage();
    if (inks_ && rowsStored_ == size.height()) params_.Carried = Seal(std::move(*inks_), bitmap);
}

// Kept as files hold them, 0 for no ink; the library's form, as Adobe's files, is 255 minus that. Nothing where
// the inks are not kept.
void Reader::KeepInkRow(const std::uint8_t* row) {
    if (!inks_) return;
    const std::size_t rowSize = inks_->RowSize();
    std::transform(row, row + rowSize, inks_->Samples.begin() + rowsStored_ * rowSize,
                   [](std::uint8_t ink) { return static_cast<std::uint8_t>(~ink); });
}

void Reader::ReadRow(std::uint8_t* row) {
    const bool invertsInks = info_.out_color_space == JCS_CMYK && options_.InvertCMYK;
    if (scratch_.empty()) {
        codec_.IEJpegReadScanlines(row);
        // Memory holds inks as such files do, 255 for none.
        if (invertsInks) IEInvertBytes(row, CheckedSize(params_.Width, info_.output_components));
        KeepInkRow(row);
        return;
    }
    codec_.IEJpegReadScanlines(scratch_.data());
    const bool isCmyk = info_.out_color_space == JCS_CMYK;
    if (invertsInks) IEInvertBytes(scratch_.data(), scratch_.size());
    KeepInkRow(scratch_.data());
    ConvertPixelRun(scratch_.data(), isCmyk ? iecmsCMYK : iecmsBGR, row, iecmsBGR, params_.Width, &params_);
}

// Reads on to the end of image, and gives back to the stream what lies behind it.
void Reader::FinishImage() {
    KeepMarkers();  // finishing frees them
    try {
        codec_.IEJpegFinishDecompress();
        stream_.Seek(-static_cast<std::int64_t>(codec_.UnreadBytes()), SeekOrigin::Current);
    } catch (const EIEJpegException&) {
        // Every row has been read, so what follows them cannot spoil the picture.
    }
}

void Reader::KeepMarkers() {
    if (std::exchange(markersKept_, true)) return;
    params_.JPEGMarkers.Clear();
    for (jpeg_saved_marker_ptr marker = info_.marker_list; marker; marker = marker->next) {
        params_.JPEGMarkers.AddMarker(marker->marker, {marker->data, marker->data_length});
    }
    params_.JPEGMarkers.DeleteFirstMarker(kJpegApp0);  // the codec writes a JFIF header of its own
}

void Reader::Conclude() {
    KeepMarkers();
    TIEICC& profile = params_.GetInputICCProfile();
    if (options_.ReleaseAppliedICC && appliesProfile_ && profile.IsTransformReady()) {
        profile.FreeTransform();
        while (params_.JPEGMarkers.DeleteFirstMarker(kJpegApp2)) continue;
    }
    params_.JPEGWarningCount = codec_.WarningCount();
    params_.JPEGWarningCode = codec_.LastWarningCode();
}

JpegRows ReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const JpegReadOptions& options,
                   TIEProgressState& progress) {
    params.JPEGWarningCount = 0;
    params.JPEGWarningCode = 0;
    const std::int64_t start = JpegFindSOI(stream, true);
    if (start < 0) {
        progress.AbortAsForeign("No JPEG data");
        return {};
    }
    stream.SetPosition(start);
    if (options.ReadICC) JpegReadICCProfile(stream, params);

    Reader reader(stream, params, options);
    try {
        AbortOnFailure(progress, [&] {
            reader.ReadHeader();
            if (!options.ParamsOnly) reader.ReadPixels(bitmap, progress);
        });
    } catch (const EIEJpegException& error) {
        progress.Abort(reader.ExplainFailure(error));
    }
    reader.Conclude();
    if (options.ReadMetadata) ReadMetadata(params, reader.Rows().Stored > 0 ? &bitmap : nullptr);
    return reader.Rows();
}

// False, with the stream and the wanted size as they were, when the file has no thumbnail.
bool ReadThumbnail(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const JpegReadOptions& options,
                   TIEProgressState& progress) {
    const std::int64_t start = stream.GetPosition();
    const QSize wantedSize(params.Width, params.Height);
    params.ExifThumbnail.reset();
    ReadImage(stream, bitmap, params, {.ParamsOnly = true, .ReadMetadata = true, .ReadICC = false}, progress);
    stream.SetPosition(start);
    if (params.ExifThumbnail && !params.ExifThumbnail->IsEmpty()) {
        if (!options.ParamsOnly) bitmap.Assign(*params.ExifThumbnail);
        return true;
    }
    params.Width = wantedSize.width();
    params.Height = wantedSize.height();
    return false;
}

}  // namespace
}  // namespace qm::jpeg

namespace qm {

JpegRows JpegReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, const JpegReadOptions& options,
                       TIEProgressState& progress) {
    if (params.JPEGGetExifThumbnail && jpeg::ReadThumbnail(stream, bitmap, params, options, progress)) return {};
    return jpeg::ReadImage(stream, bitmap, params, options, progress);
}

void JpegReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                   TIEProgressState& progress) {
    const JpegReadOptions options{
        .ParamsOnly = paramsOnly, .ReadMetadata = true, .NativeFormat = params.NativePixelFormat, .CarryInks = true};
    JpegReadImage(stream, bitmap, params, options, progress);
}

}  // namespace qm

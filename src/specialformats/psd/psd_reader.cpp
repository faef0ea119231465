#include <algorithm>
#include <limits>
#include <span>

#include "formats/common/reading.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/library/settings.h"
#include "specialformats/psd/psd_layer_reader.h"
#include "specialformats/psd/psd_white_matte.h"

namespace qm::psd {
namespace {

constexpr int kDefaultDpi = 96;

// What lies outside the layer is transparent, and the layer's opacity thins the rest. A hidden layer leaves the
// merged picture as it stands. A visible layer of full opacity holds the colours of the merged picture as they are,
// where the merged picture holds them mixed with white, which taking the white out again does not restore exactly at
// low alpha, or, from some writers, not mixed at all.
void TakeLayer(TIEBitmap& merged, TIELayer& layer) {
    if (!layer.Visible) return;
    const TIEBitmap& pixels = layer.GetBitmap();
    const int opacity = layer.Transparency;
    if (pixels.GetPixelFormat() == merged.GetPixelFormat() && opacity == 255) {
        pixels.CopyRectTo(merged, 0, 0, layer.PosX, layer.PosY, pixels.GetWidth(), pixels.GetHeight());
    }
    const TIEBitmap& source = *layer.GetBitmap().GetAlphaChannel();
    TIEBitmap& alpha = *merged.GetAlphaChannel();
    alpha.Fill(0);
    alpha.Full = false;
    source.CopyRectTo(alpha, 0, 0, layer.PosX, layer.PosY, source.GetWidth(), source.GetHeight());
    for (int y = 0; opacity < 255 && y < alpha.GetHeight(); ++y) {
        std::span levels(alpha.GetScanLine(y), alpha.GetWidth());
        std::ranges::transform(levels, levels.begin(), [=](int level) { return (level * opacity + 127) / 255; });
    }
    DropOpaqueAlphaChannel(merged);
}

class Reader {
public:
    // Reads all that stands in front of the layers into `params`.
    Reader(TStream& stream, TIOParamsVals& params, TIEProgressState& progress);

    PsdLayerList ReadAllLayers();
    void ReadPicture(TIEBitmap& bitmap);

private:
    bool DeliversThumbnail() const { return params_.GetThumbnail && resources_.HasThumbnail; }
    PsdLayerList ReadLayers(int limit, TIEProgressState& progress, TIEPixelFormat heldFormat,
                            LoadBudget::Share* share = nullptr);
    TIEPixelFormat ShownFormat() const;
    PsdLayerList ReadOnlyLayer();
    TIEBitmap ReadMergedImage();
    void ConvertForDisplay(TIEBitmap& bitmap);

    ByteReader in_;
    TIOParamsVals& params_;
    TIEProgressState& progress_;
    Header header_;
    Resources resources_;
    PixelCoding coding_;
    std::int64_t layerSection_ = 0;  // the position of its length
    LoadBudget::Share onlyLayer_;    // while the layer that gives the merged picture its opacity lasts
};

Reader::Reader(TStream& stream, TIOParamsVals& params, TIEProgressState& progress)
    : in_(stream), params_(params), progress_(progress), header_(ReadHeader(in_)) {
    params.SetImageCount(1);
    params.SetImageSize(header_.Size);
    params.BitsPerSample = header_.Depth;
    params.SamplesPerPixel = header_.ChannelCount;
    params.SetDpi(kDefaultDpi);

    const Palette palette = PsdReadColorModeData(in_.View(in_.U32()));
    resources_ = PsdReadImageResources(in_.View(in_.U32()), params);
    coding_ = {PixelFormatOf(header_), header_.Depth, palette, resources_.TransparentIndex};
    layerSection_ = in_.Position();
}

// What ConvertForDisplay makes of the file's pixels.
TIEPixelFormat Reader::ShownFormat() const {
    return params_.NativePixelFormat || coding_.Format == ie1g ? coding_.Format : ie24RGB;
}

PsdLayerList Reader::ReadLayers(int limit, TIEProgressState& progress, TIEPixelFormat heldFormat,
                                LoadBudget::Share* share) {
    in_.Seek(layerSection_);
    const std::uint32_t length = in_.U32();
    if (length == 0) return {};
    return PsdReadLayers(in_, in_.Position() + length, coding_, limit, progress, heldFormat, share);
}

// Layers that we cannot decode, such as those of deflated channels, leave the merged picture to stand for them.
PsdLayerList Reader::ReadAllLayers() {
    if (DeliversThumbnail()) return {};
    PsdLayerList layers;
    try {
        layers = ReadLayers(std::numeric_limits<int>::max(), progress_, ShownFormat());
    } catch (const UnsupportedPixels&) {
        return {};
    }
    for (const auto& layer : layers) {
        if (!layer->IsMask) ConvertForDisplay(layer->GetBitmap());
    }
    return layers;
}

// The merged picture can do without a layer that we cannot decode.
PsdLayerList Reader::ReadOnlyLayer() {
    try {
        TIEProgressState silent = progress_.Silent();
        return ReadLayers(1, silent, coding_.Format, &onlyLayer_);  // read beside the merged picture
    } catch (const UnsupportedPixels&) {
        return {};
    }
}

TIEBitmap Reader::ReadMergedImage() {
    in_.Seek(layerSection_);
    in_.Skip(in_.U32());
    ChannelReader channels(in_, coding_, header_.Size, header_.ChannelCount);
    TIEBitmap merged;
    // Every channel of a multichannel picture is an ink, of which a grey picture holds the first: none is opacity.
    const int placed = header_.Mode == ColorMode::Multichannel ? 1 : header_.ChannelCount;
    progress_.Begin(placed);
    for (int channel = 0; channel < placed && HasPlace(coding_.Format, channel); ++channel) {
        if (progress_.Aborted()) break;
        channels.PsdReadImageData(channel, merged);
        progress_.Advance();
    }
    return merged;
}

void Reader::ReadPicture(TIEBitmap& bitmap) {
    if (DeliversThumbnail()) return ReplacePicture(bitmap, TIEBitmap(*params_.ExifThumbnail));
    const PsdLayerList layers = params_.GetThumbnail ? PsdLayerList() : ReadOnlyLayer();
    // The merged picture is shown in the format that it is converted to, after its samples were read in their own;
    // its one layer gives it its opacity.
    const QSize size = header_.Size;
    const bool withAlpha =
        (header_.ChannelCount > ChannelCountOf(coding_.Format) && HasPlace(coding_.Format, kAlphaChannel)) ||
        (coding_.Format == ie8p && coding_.TransparentIndex) || layers.size() == 1;
    ReservePicture(size, ShownFormat(), withAlpha);
    const LoadBudget::Share samples = LoadBudget::Current().Take(
        LoadPart::Decoding, ShownFormat() == coding_.Format ? 0 : PictureBytes(size, coding_.Format),
        DescribeSize(size));
    TIEBitmap merged = ReadMergedImage();
    if (progress_.Aborted()) return;
    // The colours of translucent pixels were mixed with white for programs that cannot show transparency.
    if (IsMattedWithWhite(merged.GetPixelFormat())) PsdUnmatteWhite(merged);
    if (layers.size() == 1) TakeLayer(merged, *layers.front());
    ConvertForDisplay(merged);
    ReplacePicture(bitmap, std::move(merged));
}

void Reader::ConvertForDisplay(TIEBitmap& bitmap) {
    if (params_.NativePixelFormat || bitmap.GetPixelFormat() == ie1g) return;
    // Inks turned into colours are kept for a save over the file: those of 16 bits at the 8 that memory holds of
    // them, as a load of the inks themselves would.
    std::optional<CarriedSamples> inks;
    if (bitmap.GetPixelFormat() == ieCMYK) inks = KeepInks(bitmap);
    const bool usesProfile = resources_.HasProfile && IEColorManagement;
    if (!usesProfile || !params_.GetInputICCProfile().ConvertBitmap(bitmap, ie24RGB, params_.GetOutputICCProfile())) {
        bitmap.SetPixelFormat(ie24RGB);
    }
    if (inks) params_.Carried = Seal(std::move(*inks), bitmap);
}

}  // namespace
}  // namespace qm::psd

namespace qm {

bool IsPsdStream(TStream& stream) {
    return TestContent(stream, [](ByteReader& in) {
        psd::ReadHeader(in);
        return true;
    });
}

void PsdReadImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, bool paramsOnly,
                  TIEProgressState& progress) {
    progress.Report(0);
    AbortOnFailure(progress, [&] {
        psd::Reader reader(stream, params, progress);
        if (!paramsOnly) reader.ReadPicture(bitmap);
    });
}

PsdLayerList PsdReadLayeredImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params,
                                 TIEProgressState& progress) {
    PsdLayerList layers;
    progress.Report(0);
    AbortOnFailure(progress, [&] {
        psd::Reader reader(stream, params, progress);
        layers = reader.ReadAllLayers();
        if (layers.empty()) reader.ReadPicture(bitmap);
    });
    return layers;
}

}  // namespace qm

#include <limits>

#include "formats/common/reading.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/library/settings.h"
#include "specialformats/psd/psd_layer_reader.h"

namespace qm::psd {
namespace {

constexpr int kDefaultDpi = 96;

// What lies outside the layer is transparent. A layer that is the whole picture holds its colours as they are, where
// the merged picture of an RGB document holds them mixed with white (our own files) or not (those of some other
// writers), and nothing tells the two apart; so only the layer gives them back exactly.
void TakeLayer(TIEBitmap& merged, TIELayer& layer) {
    const TIEBitmap& pixels = layer.GetBitmap();
    const bool isWholePicture = layer.GetPos().isNull() && pixels.GetSize() == merged.GetSize() &&
                                pixels.GetPixelFormat() == merged.GetPixelFormat() && layer.Visible &&
                                layer.Transparency == 255;
    if (isWholePicture) merged.AssignImage(pixels);
    const TIEBitmap& source = *layer.GetBitmap().GetAlphaChannel();
    TIEBitmap& alpha = *merged.GetAlphaChannel();
    alpha.Fill(0);
    alpha.Full = false;
    source.CopyRectTo(alpha, 0, 0, layer.PosX, layer.PosY, source.GetWidth(), source.GetHeight());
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
    PsdLayerList ReadLayers(int limit, TIEProgressState& progress, double besides = 0);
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

PsdLayerList Reader::ReadLayers(int limit, TIEProgressState& progress, double besides) {
    in_.Seek(layerSection_);
    return in_.U32() == 0 ? PsdLayerList() : PsdReadLayers(in_, coding_, limit, progress, besides);
}

// Layers that we cannot decode, such as those of deflated channels, leave the merged picture to stand for them.
PsdLayerList Reader::ReadAllLayers() {
    if (DeliversThumbnail()) return {};
    PsdLayerList layers;
    try {
        layers = ReadLayers(std::numeric_limits<int>::max(), progress_);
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
        return ReadLayers(1, silent, PictureBytes(header_.Size));  // the merged picture is read beside it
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
    TIEBitmap merged = ReadMergedImage();
    if (progress_.Aborted()) return;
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

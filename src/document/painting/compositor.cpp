#include "document/painting/compositor.h"

#include <functional>
#include <optional>
#include <vector>

#include "document/layers/layer_geometry.h"
#include "document/painting/layer_effects.h"
#include "platform/errors.h"

namespace qm {
namespace {

// A flat picture may have this many pixels in any case, and beyond that only a multiple of its layers' own.
constexpr std::int64_t kModestPixelCount = 1 << 26;
constexpr std::int64_t kMaxGrowth = 16;

std::int64_t PixelCount(QSize size) {
    return std::int64_t{size.width()} * size.height();
}

bool HasSoundAlpha(const TIEBitmap& bitmap) {
    return !bitmap.HasAlphaChannel() || bitmap.GetAlphaChannel()->GetSize() == bitmap.GetSize();
}

bool IsDrawable(const TIELayer& layer) {
    const TIEBitmap& bitmap = layer.GetBitmap();
    return layer.Visible && PixelCount(bitmap.GetSize()) > 1 && HasSoundAlpha(bitmap);
}

// The source pixel of each destination pixel from the first one inside the destination on.
std::vector<int> SourceMap(int from, int to, int destSize, const std::function<int(int)>& shown) {
    std::vector<int> map;
    for (int client = std::max(from, 0); client < std::min(to, destSize); ++client) map.push_back(shown(client));
    return map;
}

class Compositor {
public:
    Compositor(LayerStack& layers, const Viewport& viewport, TIEBitmap& dest, const CompositionOptions& options)
        : layers_(layers), viewport_(viewport), dest_(dest), options_(options) {}

    void Run() {
        const bool shown = !viewport_.DrawnRect().IsEmpty();
        for (int index = 0; shown && index < layers_.GetCount(); ++index) {
            if (!IsDrawable(layers_[index])) continue;
            Draw(index);
            isFirst_ = false;
            if (options_.AfterLayer) options_.AfterLayer(index);
        }
        if (isFirst_ && options_.PaintBackground) options_.PaintBackground();
    }

private:
    void Draw(int index) {
        TIELayer& layer = layers_[index];
        const bool plain = FillsCanvas(layers_, layer);
        const bool lens = !plain && index > 0 && layer.Magnify && layer.MagnifyRate >= 1.0;
        if (lens && options_.ResizeLenses) ResizeLens(layer);
        const LayerPlacement placement = PlaceLayer(viewport_, layers_, layer);

        const bool seeThrough = lens || MaskOf(index) || layer.IsRotated() || IsTranslucent(layer);
        const bool hidesAll = !seeThrough && placement.DrawRect.Intersected(DestRect()) == DestRect();
        if (isFirst_ && options_.PaintBackground && !hidesAll) options_.PaintBackground();
        if (placement.DrawRect.Intersected(DestRect()).IsEmpty() || placement.DrawSourceRect.IsEmpty()) return;

        if (lens) RefreshLens(layer, viewport_, dest_, layers_.Canvas().GetBitmap(), FilterFor(layer));
        std::optional<MaskedAlpha> masked;
        if (TIELayer* mask = MaskOf(index)) masked.emplace(layer, *mask);

        if (layer.IsRotated() && !plain) return Render(layer, RotatedPictureOf(layer), placement);
        Render(layer, layer.GetBitmap(), placement);
    }

    void Render(const TIELayer& layer, const TIEBitmap& picture, const LayerPlacement& placement) {
        const TRect& to = placement.DrawRect;
        const TRect& from = placement.DrawSourceRect;
        std::vector<int> columns;
        std::vector<int> rows;
        if (placement.PicturePosition) {
            columns = SourceMap(to.Left, to.Right, dest_.GetWidth(),
                                [&](int x) { return ShownPictureX(viewport_, placement, x); });
            rows = SourceMap(to.Top, to.Bottom, dest_.GetHeight(),
                             [&](int y) { return ShownPictureY(viewport_, placement, y); });
        }
        picture.RenderToTIEBitmapEx(dest_, PixelArea::Of(to), PixelArea::Of(from),
                                    {.XMap = columns,
                                     .YMap = rows,
                                     .EnableAlpha = options_.EnableAlphaChannel,
                                     .SolidBackground = options_.SolidBackground && isFirst_,
                                     .Transparency = layer.Transparency,
                                     .Filter = FilterFor(layer),
                                     .Operation = layer.Operation});
    }

    TIELayer* MaskOf(int index) {
        const TIELayer& layer = layers_[index];
        TIELayer* mask = layer.IsMask || layer.IsRotated() ? nullptr : layers_.MaskOf(index);
        return mask && !mask->GetBitmap().IsEmpty() ? mask : nullptr;
    }

    bool IsTranslucent(const TIELayer& layer) const {
        const TIEBitmap* alpha = layer.GetBitmap().GetAlphaChannel();
        const bool hasHoles = options_.EnableAlphaChannel && alpha && !alpha->Full;
        return hasHoles || layer.Transparency < 255 || layer.Operation != ieboCopy;
    }

    TResampleFilter FilterFor(const TIELayer& layer) const {
        const bool scaled = layer.HasDisplaySize() || viewport_.IsZoomed();
        return scaled && !options_.Unfiltered ? layer.FilterOr(options_.ZoomFilter) : rfNone;
    }

    TRect DestRect() const { return {0, 0, dest_.GetWidth(), dest_.GetHeight()}; }

    LayerStack& layers_;
    const Viewport& viewport_;
    TIEBitmap& dest_;
    const CompositionOptions& options_;
    bool isFirst_ = true;
};

}  // namespace

TRect FlatExtent(const LayerStack& layers) {
    const auto boxOf = [](const TIELayer& layer) { return TRect::From({layer.GetPos(), layer.GetSize()}); };
    TRect extent{0, 0, boxOf(layers.Canvas()).Right, boxOf(layers.Canvas()).Bottom};
    std::int64_t ownPixels = 0;
    for (const TIELayer& layer : layers.All()) {
        ownPixels += PixelCount(layer.GetBitmap().GetSize());
        if (!layer.Cropped) extent = extent.United(boxOf(layer));
    }
    if (PixelCount(extent.Size()) > std::max(kModestPixelCount, kMaxGrowth * ownPixels)) {
        throw EOutOfMemory(QString("The layers span %1 x %2 pixels, more than %3 times the %4 pixels that they hold")
                               .arg(extent.Width())
                               .arg(extent.Height())
                               .arg(kMaxGrowth)
                               .arg(ownPixels));
    }
    return extent;
}

bool ComposeLayers(Document& document, const Viewport& viewport, TIEBitmap& dest, const CompositionOptions& options) {
    if (document.GetCanvasSize().isEmpty() || !HasSoundAlpha(document.GetImage())) return false;
    Compositor(document.Layers, viewport, dest, options).Run();
    return true;
}

Viewport PrepareFlatPicture(Document& document, TIEBitmap& dest) {
    document.SyncLayers();
    for (TIELayer& layer : document.Layers.All()) layer.MaskAlphaCache.reset();
    const TRect extent = FlatExtent(document.Layers);
    const TColor background = ColorToRGB(document.Background);
    if (dest.IsEmpty()) {
        dest.AllocateOrThrow(extent.Width(), extent.Height(), ie24RGB);
        dest.Fill(background);
    } else {
        dest.SetPixelFormat(ie24RGB);
        dest.ResizeCanvas(extent.Width(), extent.Height(), background, 255);
    }
    return Viewport::ActualSize(document.GetCanvasSize(), -extent.TopLeft());
}

void DrawLayersTo(Document& document, TIEBitmap& dest, const CompositionOptions& options) {
    ComposeLayers(document, PrepareFlatPicture(document, dest), dest, options);
}

void ReplaceLayersBy(Document& document, const TIEBitmap& flat) {
    document.ClearLayers();
    document.GetImage().Assign(flat);
}

}  // namespace qm

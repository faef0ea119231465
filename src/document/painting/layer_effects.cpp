#include "document/painting/layer_effects.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "imagecore/resample/resample.h"
#include "imagecore/rotate/rotate.h"
#include "platform/arithmetic.h"

namespace qm {
namespace {

// For each of a layer's `count` bitmap pixels along one axis, the pixel of the mask's bitmap that covers it.
std::vector<int> MapOntoMask(int count, int displaySize, int offset, int maskCount, int maskDisplaySize) {
    const double step = static_cast<double>(displaySize) / count;
    const double maskScale = static_cast<double>(maskDisplaySize) / maskCount;
    std::vector<int> map(count);
    for (int pixel = 0; pixel < count; ++pixel) map[pixel] = Round((step * pixel + offset) / maskScale);
    return map;
}

std::unique_ptr<TIEBitmap> CombineWithMask(const TIELayer& layer, const TIELayer& mask) {
    const TIEBitmap& picture = layer.GetBitmap();
    const TIEBitmap& grey = mask.GetBitmap();
    const QPoint offset = layer.GetPos() - mask.GetPos();
    const auto columns =
        MapOntoMask(picture.GetWidth(), layer.GetWidth(), offset.x(), grey.GetWidth(), mask.GetWidth());
    const auto rows =
        MapOntoMask(picture.GetHeight(), layer.GetHeight(), offset.y(), grey.GetHeight(), mask.GetHeight());

    auto combined = std::make_unique<TIEBitmap>();
    combined->AllocateOrThrow(picture.GetWidth(), picture.GetHeight(), ie8g);
    combined->Fill(0);
    const TIEBitmap* alpha = picture.GetAlphaChannel();
    const int maskWidth = grey.GetWidth();
    for (int y = 0; y < std::ssize(rows); ++y) {
        if (rows[y] < 0 || rows[y] >= grey.GetHeight()) continue;
        const std::uint8_t* limits = grey.GetScanLine(rows[y]);
        const std::uint8_t* own = alpha ? alpha->GetScanLine(y) : nullptr;
        std::uint8_t* out = combined->GetScanLine(y);
        for (int x = 0; x < std::ssize(columns); ++x) {
            if (columns[x] < 0 || columns[x] >= maskWidth) continue;
            out[x] = own ? std::min(own[x], limits[columns[x]]) : limits[columns[x]];
        }
    }
    return combined;
}

// The client pixels that a lens enlarges.
TRect FieldOf(const TIELayer& lens, const Viewport& viewport) {
    const auto along = [&](const ViewAxis& axis, int position, int size) {
        const int length = axis.Zoomed(size / lens.MagnifyRate);
        return std::pair(axis.BitmapToScreen(position) + axis.Zoomed(size / 2.0) - length / 2, length);
    };
    const auto [left, width] = along(viewport.X, lens.PosX, lens.GetBitmap().GetWidth());
    const auto [top, height] = along(viewport.Y, lens.PosY, lens.GetBitmap().GetHeight());
    return TRect::Sized(left, top, width, height);
}

// Where the field reaches outside the composition, the lens keeps what it showed.
void EnlargeComposition(TIEBitmap& glass, const TIEBitmap& composition, const TRect& field) {
    const TRect known = TRect::From({{}, composition.GetSize()});
    const int width = glass.GetWidth();
    const int height = glass.GetHeight();
    for (int y = 0; y < height; ++y) {
        const int row = field.Top + static_cast<int>(std::int64_t{y} * field.Height() / height);
        if (row < known.Top || row >= known.Bottom) continue;
        const auto* source = composition.Row<TRGB>(row);
        auto* out = glass.Row<TRGB>(y);
        for (int x = 0; x < width; ++x) {
            const int column = field.Left + static_cast<int>(std::int64_t{x} * field.Width() / width);
            if (column >= known.Left && column < known.Right) out[x] = source[column];
        }
    }
}

void EnlargeCanvas(TIEBitmap& glass, const TIEBitmap& canvas, const Viewport& viewport, const TRect& field,
                   TResampleFilter filter) {
    const QRect part(viewport.ScreenToBitmap(field.TopLeft()), viewport.ScreenToBitmap({field.Right, field.Bottom}));
    if (!QRect({}, canvas.GetSize() - QSize(1, 1)).contains(part)) return;
    glass.Fill(0);
    canvas.RenderToTIEBitmap(glass, {0, 0, glass.GetWidth(), glass.GetHeight()},
                             {part.x(), part.y(), part.width(), part.height()}, 255, filter);
}

void FillEllipse(TIEBitmap& alpha) {
    alpha.Fill(0);
    const double radiusX = (alpha.GetWidth() - 1) / 2.0;
    const double radiusY = (alpha.GetHeight() - 1) / 2.0;
    for (int y = 0; y < alpha.GetHeight() - 1; ++y) {
        const double height = (y + 0.5 - radiusY) / radiusY;
        const double halfChord = radiusX * std::sqrt(1.0 - height * height);
        std::uint8_t* row = alpha.GetScanLine(y);
        std::fill(row + Round(radiusX - halfChord), row + Round(radiusX + halfChord), 255);
    }
}

}  // namespace

MaskedAlpha::MaskedAlpha(TIELayer& layer, TIELayer& mask) : layer_(layer) {
    if (TIEBitmap& grey = mask.GetBitmap(); grey.GetPixelFormat() != ie8g) {
        grey.SetPixelFormat(ie8g);
        grey.RemoveAlphaChannel();
    }
    auto& cache = layer.MaskAlphaCache;
    if (!cache || cache->GetSize() != layer.GetBitmap().GetSize()) cache = CombineWithMask(layer, mask);
    ownAlpha_ = layer.GetBitmap().AttachAlphaChannel(std::move(cache));
}

MaskedAlpha::~MaskedAlpha() {
    layer_.MaskAlphaCache = layer_.GetBitmap().AttachAlphaChannel(std::move(ownAlpha_));
}

TIEBitmap RotatedPictureOf(const TIELayer& layer) {
    TIEBitmap picture;
    picture.AllocateOrThrow(layer.GetWidth(), layer.GetHeight(), layer.GetBitmap().GetPixelFormat());
    ResampleBitmap(layer.GetBitmap(), picture, rfNone);
    picture.GetAlphaChannel();
    RotateWithAlpha(picture, layer.Rotate, false, ierFast, clBlack);
    static_cast<DisplaySettings&>(picture) = layer.GetBitmap();
    return picture;
}

void ResizeLens(TIELayer& lens) {
    if (lens.Width > 0) lens.GetBitmap().SetWidth(lens.Width);
    if (lens.Height > 0) lens.GetBitmap().SetHeight(lens.Height);
}

void RefreshLens(TIELayer& lens, const Viewport& viewport, const TIEBitmap& composition, const TIEBitmap& canvas,
                 TResampleFilter filter) {
    TIEBitmap& glass = lens.GetBitmap();
    glass.SetPixelFormat(ie24RGB);
    const TRect field = FieldOf(lens, viewport);
    if (lens.MagnifySource == LensSource::Composition) EnlargeComposition(glass, composition, field);
    if (lens.MagnifySource == LensSource::Canvas) EnlargeCanvas(glass, canvas, viewport, field, filter);
    if (lens.MagnifyShape == LensShape::Rectangle) glass.GetAlphaChannel()->Fill(255);
    if (lens.MagnifyShape == LensShape::Ellipse) FillEllipse(*glass.GetAlphaChannel());
}

}  // namespace qm

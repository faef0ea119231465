#include "document/layers/layer_baking.h"

#include "document/layers/layer_geometry.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imagecore/region/cropping.h"
#include "imagecore/rotate/rotate.h"
#include "platform/arithmetic.h"

namespace qm {

void ApplyLayerSize(TIELayer& layer, TResampleFilter viewFilter) {
    if (!layer.HasDisplaySize()) return;
    TLumivexProc proc(layer.GetBitmap());
    proc.Resample(layer.GetWidth(), layer.GetHeight(), layer.FilterOr(viewFilter));
    layer.Width = 0;
    layer.Height = 0;
}

void ApplyLayerRotation(TIELayer& layer, TResampleFilter viewFilter, TColor background) {
    if (!layer.IsRotated() || layer.GetBitmap().IsEmpty()) return;
    ApplyLayerSize(layer, viewFilter);
    const QPoint position = RotatedBoxOf(layer).TopLeft();
    layer.GetBitmap().GetAlphaChannel();
    RotateWithAlpha(layer.GetBitmap(), layer.Rotate, false, ierFast, ColorToRGB(background));
    layer.SetPos(position);
    layer.SetRotation(0.0);
    CropLayerToOpaque(layer);
}

void CropLayerToOpaque(TIELayer& layer) {
    CropLayer(layer, IEOpaqueBoundingBox(layer.GetBitmap()));
}

void CropLayer(TIELayer& layer, const TRect& box) {
    TIEBitmap& bitmap = layer.GetBitmap();
    const QSize before = bitmap.GetSize();
    const QSize after = box.Size() + QSize(1, 1);
    if (after.isEmpty() || after == before) return;

    if (layer.IsRotated()) {  // it goes on turning about the same pixel
        layer.RotateCenterX = (layer.RotateCenterX * before.width() - box.Left) / after.width();
        layer.RotateCenterY = (layer.RotateCenterY * before.height() - box.Top) / after.height();
    }
    layer.PosX += MulDiv(box.Left, layer.GetWidth(), before.width());
    layer.PosY += MulDiv(box.Top, layer.GetHeight(), before.height());
    if (layer.Width != 0) layer.Width = std::max(MulDiv(layer.Width, after.width(), before.width()), 1);
    if (layer.Height != 0) layer.Height = std::max(MulDiv(layer.Height, after.height(), before.height()), 1);
    CropBitmap(bitmap, box);
}

}  // namespace qm

#include "document/layers/layer.h"

#include <cmath>

#include "document/record_fields.h"

namespace qm {
namespace {

template <typename Fields, typename Layer>
void TransferRecord(Fields fields, Layer& layer) {
    fields(layer.GUID, layer.Width, layer.Height);
    fields(layer.Visible, layer.VisibleBox, layer.Selectable);
    fields(layer.Transparency, layer.PosX, layer.PosY, layer.ClientAreaBox);
    fields(layer.Cropped, layer.Locked);
    fields(layer.Magnify, Unused{7}, layer.MagnifyRate, layer.MagnifyShape, layer.MagnifySource, Unused{6});
    fields(layer.Operation, Unused{4});
    fields(layer.ResampleFilter, layer.UseResampleFilter, layer.Name);
    fields(layer.IsMask, layer.DimOutside);
    fields(layer.Rotate, layer.RotateCenterX, layer.RotateCenterY);
}

}  // namespace

TIELayer::TIELayer() : TIELayer(std::make_unique<TIEBitmap>()) {}

TIELayer::TIELayer(std::unique_ptr<TIEBitmap> bitmap) : ownedBitmap_(std::move(bitmap)), bitmap_(ownedBitmap_.get()) {}

void TIELayer::SetExternalBitmap(TIEBitmap* bitmap) {
    if (bitmap == bitmap_) return;
    ownedBitmap_ = bitmap ? nullptr : std::make_unique<TIEBitmap>();
    bitmap_ = bitmap ? bitmap : ownedBitmap_.get();
    MaskAlphaCache.reset();
}

int TIELayer::GetWidth() const {
    return Width != 0 ? Width : bitmap_->GetWidth();
}

int TIELayer::GetHeight() const {
    return Height != 0 ? Height : bitmap_->GetHeight();
}

void TIELayer::SetPos(QPoint position) {
    PosX = position.x();
    PosY = position.y();
}

void TIELayer::SetRotation(double degrees) {
    Rotate = std::fmod(degrees, 360.0) == 0.0 ? 0.0 : degrees;
}

void TIELayer::SetDefaults() {
    LayerProperties defaults;
    defaults.Name = Name;
    defaults.ResampleFilter = ResampleFilter;
    defaults.UseResampleFilter = UseResampleFilter;
    LayerProperties::operator=(std::move(defaults));
    LayerPlacement::operator=({});
    Rotate = 0.0;
    RotateCenterX = 0.5;
    RotateCenterY = 0.5;
    MaskAlphaCache.reset();
}

void TIELayer::CopyFrom(const TIELayer& source) {
    if (&source == this) return;
    bitmap_->Assign(source.GetBitmap());
    LayerProperties::operator=(source);
    ClientAreaBox = source.ClientAreaBox;
}

void TIELayer::SaveToStream(TStream& stream, bool withBitmap) const {
    const std::int64_t start = stream.GetPosition();
    FieldWriter fields(stream);
    fields(Unused{sizeof(std::int32_t)});
    TransferRecord(fields, *this);
    fields(withBitmap);
    if (withBitmap) bitmap_->SaveRawToStream(stream);
    PatchValue(stream, start, static_cast<std::int32_t>(stream.GetPosition() - start));
}

void TIELayer::LoadFromStream(TStream& stream) {
    FieldReader fields(stream);
    fields(Unused{sizeof(std::int32_t)});
    TransferRecord(fields, *this);
    if (stream.ReadValue<bool>()) bitmap_->LoadRawFromStream(stream);
}

}  // namespace qm

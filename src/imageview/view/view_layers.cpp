// The image view's operations on layers.
#include "document/layers/layer_baking.h"
#include "imageio/lumivex_io.h"
#include "imageview/view/lumivex_view.h"
#include "platform/io/file_stream.h"

namespace qm {

void TLumivexView::SetCurrentLayer(int index) {
    if (!document_.Layers.Contains(index) || index == GetCurrentLayerIndex()) return;
    ChangeDocument([&] { document_.SetCurrentLayer(index); });
}

int TLumivexView::AddLayer() {
    ChangeDocument([&] { document_.AddLayer(); });
    return GetLayerCount() - 1;
}

void TLumivexView::RemoveLayer(int index) {
    ChangeDocument([&] { document_.RemoveLayer(index); });
}

void TLumivexView::MoveLayer(int from, int to) {
    ChangeDocument([&] { document_.Layers.Move(from, to); });
}

void TLumivexView::ClearLayers() {
    ChangeDocument([&] { document_.ClearLayers(); });
}

// The layers alone: a vector view's objects stay objects over the merged picture.
void TLumivexView::FlattenLayers() {
    TIEBitmap flat;
    ComposeLayers(document_, PrepareFlatPicture(document_, flat), flat, OptionsFor(DrawTarget::FlatPicture));
    ChangeDocument([&] { ReplaceLayersBy(document_, flat); });
}

void TLumivexView::SetLayersSync(bool sync) {
    if (sync == GetLayersSync()) return;
    document_.Layers.LayersSync = sync;
    document_.SyncLayers();  // also while updates are locked
    Update();
}

void TLumivexView::ForLayers(int index, const std::function<void(TIELayer&)>& action) {
    for (int each = 0; each < GetLayerCount(); ++each) {
        if (index == kAllLayers || index == each) action(GetLayer(each));
    }
    Update();
}

void TLumivexView::ApplyLayerSizes(int index) {
    ForLayers(index, [this](TIELayer& layer) { ApplyLayerSize(layer, zoomFilter_); });
}

void TLumivexView::ApplyLayerRotations(int index) {
    if (std::ranges::none_of(document_.Layers.All(), &TIELayer::IsRotated)) return;
    ForLayers(index, [this](TIELayer& layer) { ApplyLayerRotation(layer, zoomFilter_, GetBackground()); });
}

void TLumivexView::CropLayersToOpaque(int index) {
    ForLayers(index, CropLayerToOpaque);
}

int TLumivexView::FindLayerAt(int x, int y, bool selectableOnly) {
    return qm::FindLayerAt(viewport_, document_.Layers, {x, y},
                           {selectableOnly, selectionOptions_.Has(iesoSelectTranspLayers)});
}

bool TLumivexView::IsPointInLayer(int x, int y, int index) const {
    return document_.Layers.Contains(index) && qm::IsPointInLayer(document_.Layers[index], {x, y});
}

LayerGrips TLumivexView::GetLayerGrips(int index) const {
    return qm::GetLayerGrips(viewport_, document_.Layers[index]);
}

Grip TLumivexView::GetLayerGripAt(int x, int y) const {
    return qm::GetLayerGripAt(viewport_, document_.Layers.Current(), {x, y});
}

void TLumivexView::DrawLayersTo(TIEBitmap& dest) {
    DrawLayersToBackBuffer(dest, PrepareFlatPicture(document_, dest), DrawTarget::FlatPicture);
}

void TLumivexView::SaveLayersToStream(TStream& stream, int pictureFormat) {
    qm::SaveLayersToStream(document_, stream, pictureFormat, GetPictureCodec());
}

bool TLumivexView::LoadLayersFromStream(TStream& stream) {
    if (!IETestLayersStream(stream)) return false;
    ChangeDocument([&] { qm::LoadLayersFromStream(document_, stream, GetPictureCodec()); });
    HandSizeToIO();
    return true;
}

void TLumivexView::HandSizeToIO() {
    if (io_) io_->Params.SetImageSize(document_.GetCanvasSize());
}

bool TLumivexView::LoadLayersFromFile(const QString& fileName) {
    TFileStream file(fileName);
    return LoadLayersFromStream(file);
}

void TLumivexView::LayerNotify(int layer, TIELayerEvent event) {
    Fire(OnLayerNotify, layer, event);
}

}  // namespace qm

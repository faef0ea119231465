#include "document/document.h"

#include "document/layers/layers_stream.h"
#include "document/record_fields.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

void FitAlphaToImage(TIEBitmap& image) {
    if (!image.HasAlphaChannel() || image.GetAlphaChannel()->GetSize() == image.GetSize()) return;
    image.RemoveAlphaChannel();
    if (!image.IsEmpty()) image.GetAlphaChannel();
}

// Records of layers that are gone are passed over, and layers without a record stay as they are.
void RestoreLayerRecords(LayerStack& layers, TStream& stream) {
    for (std::int64_t start = 0; start < stream.GetSize(); start = stream.GetPosition()) {
        std::int32_t length = 0;
        QUuid guid;
        FieldReader{stream}(length, guid);
        if (TIELayer* layer = layers.Find(guid)) {
            stream.SetPosition(start);
            layer->LoadFromStream(stream);
        }
        stream.SetPosition(start + length);
    }
}

}  // namespace

Document::Document() {
    Clear();
}

Document Document::EmptyCopy() const {
    Document copy;
    copy.Background = Background;
    copy.Layers.SkipUnselectableLayers = Layers.SkipUnselectableLayers;
    copy.Layers.LayersSync = Layers.LayersSync;
    copy.Objects = Objects.EmptyCopy();
    return copy;
}

QSize Document::GetCanvasSize() const {
    return Layers.Canvas().GetBitmap().GetSize();
}

void Document::SyncLayers() {
    FitAlphaToImage(GetImage());
    Layers.Synchronise(Background);
    Selection.SetImageSize(GetImage().GetSize());
}

void Document::SetCurrentLayer(int index) {
    const SelectionCarrier carrier(*this);
    Layers.SetCurrentIndex(index);
}

void Document::RemoveLayer(int index) {
    const SelectionCarrier carrier(*this);
    Layers.Remove(index);
}

int Document::AddLayer() {
    const TIEBitmap& model = GetImage();
    auto bitmap = std::make_unique<TIEBitmap>();
    bitmap->SetLocation(model.GetLocation());
    bitmap->AllocateOrThrow(model.GetWidth(), model.GetHeight(), model.GetPixelFormat());
    model.CopyPaletteTo(*bitmap);

    const SelectionCarrier carrier(*this);
    const int index = Layers.Add(std::make_unique<TIELayer>(std::move(bitmap)));
    Clear();
    return index;
}

void Document::ClearLayers() {
    const SelectionCarrier carrier(*this);
    Layers.KeepOnlyCanvas();
    TIELayer& canvas = Layers.Canvas();
    canvas.SetDefaults();
    canvas.VisibleBox = false;
    canvas.Locked = true;
    Clear();
}

void Document::ReplaceLayers(LayerStack layers) {
    const SelectionCarrier carrier(*this);
    layers.SkipUnselectableLayers = Layers.SkipUnselectableLayers;
    layers.LayersSync = Layers.LayersSync;
    Layers = std::move(layers);
}

void Document::Clear() {
    GetImage().RemoveAlphaChannel();
    GetImage().Fill(ColorToRGB(Background));
}

std::optional<HostSnapshot> Document::TakeSnapshot(TIEUndoSource source, const HostSnapshot* restoring) {
    TMemoryStream stream;
    HostSnapshot snapshot;
    switch (source) {
        case ieusSelection:
            SyncLayers();
            Selection.SaveToStream(stream, Layers.Current().GetPos());
            break;
        case ieusLayers:
        case ieusLayersAndImage:
            if (source == ieusLayersAndImage)
                snapshot.PictureLayer = restoring ? restoring->PictureLayer : Layers.Current().GUID;
            for (const TIELayer& layer : Layers.All()) {
                layer.SaveToStream(stream, source == ieusLayersAndImage && layer.GUID == snapshot.PictureLayer);
            }
            break;
        case ieusProject:
            SaveLayersToStream(*this, stream, kRawLayerPictures);
            snapshot.LayerRecords = SaveLayerRecords();
            break;
        default: return std::nullopt;
    }
    snapshot.Stream = stream.Take();
    return snapshot;
}

void Document::RestoreSnapshot(TIEUndoSource source, const HostSnapshot& snapshot) {
    TMemoryStream stream(snapshot.Stream);
    switch (source) {
        case ieusSelection:
            SyncLayers();
            Selection.LoadFromStream(stream, SelectionFit::FollowCanvas, Layers.Current().GetPos(), false);
            break;
        case ieusLayers:
        case ieusLayersAndImage: RestoreLayerRecords(Layers, stream); break;
        case ieusProject:
            if (LoadLayersFromStream(*this, stream)) LoadLayerRecords(snapshot.LayerRecords);
            break;
        default: break;
    }
}

std::vector<QUuid> Document::GetLayerGuids() const {
    std::vector<QUuid> guids;
    for (const TIELayer& layer : Layers.All()) guids.push_back(layer.GUID);
    return guids;
}

Bytes Document::SaveLayerRecords() const {
    TMemoryStream stream;
    for (const TIELayer& layer : Layers.All()) layer.SaveToStream(stream, false);
    return stream.Take();
}

void Document::LoadLayerRecords(const Bytes& records) {
    TMemoryStream stream(records);
    for (TIELayer& layer : Layers.All()) {
        if (stream.GetPosition() >= stream.GetSize()) break;
        layer.LoadFromStream(stream);
    }
}

SelectionCarrier::SelectionCarrier(Document& document)
    : document_(document), layer_(document.Layers.Current().GUID), position_(document.Layers.Current().GetPos()) {}

SelectionCarrier::~SelectionCarrier() {
    const TIELayer& current = document_.Layers.Current();
    if (current.GUID == layer_ || !document_.Selection.HasSelection) return;
    try {
        document_.Selection.TransferTo(current.GetBitmap().GetSize(), position_ - current.GetPos());
    } catch (const std::exception&) {
        document_.Selection.Clear();  // for want of memory
    }
}

}  // namespace qm

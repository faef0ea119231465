#include "imageio/operations/psd_layers.h"

#include "document/document_host.h"
#include "document/painting/compositor.h"
#include "formats/common/reading.h"
#include "imagecore/bitmap/staging.h"
#include "imageio/lumivex_io.h"
#include "specialformats/psd/psd_format.h"

namespace qm {
namespace {

struct LoadedPsd {
    PsdLayerList Layers;
    TIEBitmap Picture;  // of a file without layers
};

DocumentHost* HostOf(const FormatJob& job) {
    return dynamic_cast<DocumentHost*>(job.IO.GetAttachedLumivex());
}

// Stands for the file's page, which the lowest layer cannot do when it lies elsewhere.
std::unique_ptr<TIELayer> TransparentPage(QSize size, std::int64_t fileSize) {
    constexpr double kMaxPixelsPerByte = 8 * 64;  // of the merged picture, as packed bits
    RequirePlausibleSize(size, fileSize, kMaxPixelsPerByte);
    auto page = std::make_unique<TIELayer>(std::make_unique<TIEBitmap>(NewBitmap(size, ie24RGB)));
    BeginAlphaChannel(page->GetBitmap()).Fill(0);
    page->Locked = true;
    return page;
}

void Adopt(LoadedPsd& loaded, bool replace, Document& document) {
    if (replace) document.ClearLayers();
    if (loaded.Layers.empty()) return ReplacePicture(document.GetImage(), std::move(loaded.Picture));
    for (const auto& layer : loaded.Layers) {
        const bool isCanvas = replace && layer == loaded.Layers.front();
        document.Layers[isCanvas ? 0 : document.AddLayer()].CopyFrom(*layer);
    }
}

void LoadIntoView(const FormatJob& job, DocumentHost& host) {
    const auto loaded = std::make_shared<LoadedPsd>();
    PsdLayerList& layers = loaded->Layers;
    const std::int64_t fileSize = RemainingBytes(job.Stream);
    layers = PsdReadLayeredImage(job.Stream, loaded->Picture, job.Params, job.Progress);
    if (job.Progress.Aborted()) return;
    if (!layers.empty() && !layers.front()->GetPos().isNull()) {
        layers.insert(layers.begin(), TransparentPage({job.Params.Width, job.Params.Height}, fileSize));
    }

    const auto adopt = [loaded, replace = job.Params.PSDReplaceLayers, &host] {
        try {
            Adopt(*loaded, replace, host.GetDocument());
        } catch (const std::exception&) {
            host.DocumentChanged();
            throw;
        }
        host.DocumentChanged();
    };
    job.IO.IsIoThread() ? job.IO.GetAttachedLumivex()->RunOnUiThread(adopt) : adopt();
}

// Composing changes a document's caches and lenses, which belong to the view's thread.
Document CopyOfLayers(const Document& original) {
    Document copy = original.EmptyCopy();
    for (int index = 0; index < original.Layers.GetCount(); ++index) {
        if (index > 0) copy.Layers.Add(std::make_unique<TIELayer>());
        const TIELayer& source = original.Layers[index];
        TIELayer& layer = copy.Layers[index];
        layer.CopyFrom(source);
        layer.SetRotation(source.Rotate);
        layer.RotateCenterX = source.RotateCenterX;
        layer.RotateCenterY = source.RotateCenterY;
    }
    return copy;
}

void SaveView(const FormatJob& job, const Document& original) {
    Document document = CopyOfLayers(original);
    TIEBitmap merged;
    DrawLayersTo(document, merged);
    merged.SetPixelFormat(document.Layers.Canvas().GetBitmap().GetPixelFormat());
    std::vector<const TIELayer*> layers;
    for (const TIELayer& layer : document.Layers.All()) layers.push_back(&layer);
    PsdWriteLayeredImage(job.Stream, merged, layers, job.Params, job.Progress);
}

}  // namespace

void LoadPsd(const FormatJob& job) {
    DocumentHost* host = HostOf(job);
    if (!host || !job.Params.PSDLoadLayers)
        return PsdReadImage(job.Stream, job.Bitmap, job.Params, false, job.Progress);
    AbortOnFailure(job.Progress, [&] { LoadIntoView(job, *host); });
}

void SavePsd(const FormatJob& job) {
    DocumentHost* host = HostOf(job);
    if (!host) return PsdWriteImage(job.Stream, job.Bitmap, job.Params, job.Progress);
    AbortOnFailure(job.Progress, [&] { SaveView(job, host->GetDocument()); });
}

}  // namespace qm

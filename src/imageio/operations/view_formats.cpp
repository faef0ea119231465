#include "imageio/operations/view_formats.h"

#include <memory>

#include "document/document.h"
#include "document/document_host.h"
#include "document/objects/object_stream.h"
#include "document/objects/painting/object_layer.h"
#include "document/painting/compositor.h"
#include "document/project_stream.h"
#include "formats/common/reading.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/library/load_budget.h"
#include "imageio/io_picture_codec.h"
#include "imageio/lumivex_io.h"

namespace qm {
namespace {

void ReadDocument(TStream& stream, TIEFileFormatId id, Document& document, const IOPictureCodec& codec) {
    const bool isThatKind = id == kFormatObjects  ? LoadObjectsFromStream(document.Objects, stream)
                            : id == kFormatLayers ? LoadLayersFromStream(document, stream, &codec)
                                                  : LoadProjectFromStream(document, stream, &codec);
    if (!isThatKind) throw CorruptInput("Another kind of stream");
}

// White, transparent, and just large enough for the objects.
TIEBitmap BlankPictureFor(const ObjectStore& objects) {
    const TRect extent = objects.GetObjectsExtent();
    const QSize size = QSize(extent.Right, extent.Bottom).expandedTo({1, 1});
    RequirePlausibleSize(size, 0, 0);
    TIEBitmap picture = NewBitmap(size, ie24RGB);
    picture.Fill(clWhite);
    BeginAlphaChannel(picture).Fill(0);
    return picture;
}

// Objects are drawn one at a time through a buffer of twice the picture's size, with their coverage.
double ObjectBufferBytes(const ObjectStore& objects, QSize size) {
    constexpr double kSupersampledPixels = 4;
    return objects.ObjArrayCount() > 0 ? PictureBytes(size) * kSupersampledPixels : 0;
}

// Drawing leaves the alpha channel alone, so the objects are drawn on black as well to see where they fall.
TIEBitmap PictureOfObjects(ObjectStore& objects) {
    TIEBitmap picture = BlankPictureFor(objects);
    const QSize size = picture.GetSize();
    const LoadBudget::Share drawing = LoadBudget::Current().Take(
        LoadPart::Canvas, PictureBytes(size) + ObjectBufferBytes(objects, size),
        QString("The drawing of objects on %1 x %2 pixels").arg(size.width()).arg(size.height()));
    TIEBitmap onBlack = NewBitmap(picture.GetSize(), ie24RGB);
    DrawObjectsOntoImage(objects, picture);
    DrawObjectsOntoImage(objects, onBlack);
    TIEBitmap& alpha = BeginAlphaChannel(picture);
    for (int y = 0; y < picture.GetHeight(); ++y) {
        const TRGB* light = picture.Row<TRGB>(y);
        const TRGB* dark = onBlack.Row<TRGB>(y);
        std::uint8_t* opacity = alpha.GetScanLine(y);
        for (int x = 0; x < picture.GetWidth(); ++x) {
            opacity[x] = ToColor(light[x]) == clWhite && ToColor(dark[x]) == clBlack ? 0 : 255;
        }
    }
    return picture;
}

double BytesOf(const TIEBitmap& bitmap) {
    const TIEBitmap* alpha = bitmap.HasAlphaChannel() ? bitmap.GetAlphaChannel() : nullptr;
    return static_cast<double>(bitmap.GetRowLen()) * bitmap.GetHeight() + (alpha ? BytesOf(*alpha) : 0);
}

// The layers stay while the flat picture is drawn, and objects are drawn on a copy of it, through their buffer.
LoadBudget::Share TakeFlattening(const Document& document) {
    double layerBytes = 0;
    for (const TIELayer& layer : document.Layers.All()) layerBytes += BytesOf(layer.GetBitmap());
    const TRect extent = FlatExtent(document.Layers);
    const QSize size(extent.Width(), extent.Height());
    const double copyBytes = document.Objects.ObjArrayCount() > 0 ? PictureBytes(size) : 0;
    return LoadBudget::Current().Take(
        LoadPart::Canvas, layerBytes + PictureBytes(size) + copyBytes + ObjectBufferBytes(document.Objects, size),
        QString("The flattened picture of %1 x %2 pixels").arg(size.width()).arg(size.height()));
}

TIEBitmap PictureOfLayersAndObjects(Document& document) {
    const LoadBudget::Share flattening = TakeFlattening(document);
    TIEBitmap picture;
    DrawLayersTo(document, picture);
    if (document.Objects.ObjArrayCount() > 0) DrawObjectsOntoImage(document.Objects, picture);
    return picture;
}

void ReadFlattened(TStream& stream, TIEFileFormatId id, TIEBitmap& bitmap, TIEProgressState& progress) {
    AbortOnFailure(progress, [&] {
        Document document;
        ReadDocument(stream, id, document, IOPictureCodec());
        ReplacePicture(bitmap,
                       id == kFormatObjects ? PictureOfObjects(document.Objects) : PictureOfLayersAndObjects(document));
    });
}

void LoadIntoView(const FormatJob& job, TIEFileFormatId id, DocumentHost& host) {
    const auto loaded = std::make_shared<Document>(host.GetDocument().EmptyCopy());
    ReadDocument(job.Stream, id, *loaded, IOPictureCodec(&job.IO));
    const bool makesCanvas = id == kFormatObjects && job.IsFile;
    if (makesCanvas) loaded->GetImage().Assign(BlankPictureFor(loaded->Objects));

    const auto adopt = [=, &host] {
        if (id != kFormatLayers) host.ReplaceObjects(std::move(loaded->Objects));
        if (makesCanvas)
            ReplacePicture(host.GetDocument().GetImage(), std::move(loaded->GetImage()));
        else if (id != kFormatObjects)
            host.GetDocument().ReplaceLayers(std::move(loaded->Layers));
        host.DocumentChanged();
    };
    job.IO.IsIoThread() ? job.IO.GetAttachedLumivex()->RunOnUiThread(adopt) : adopt();
}

}  // namespace

void ReadFlattenedObjects(TStream& stream, TIEBitmap& bitmap, TIOParamsVals&, bool paramsOnly,
                          TIEProgressState& progress) {
    if (!paramsOnly) ReadFlattened(stream, kFormatObjects, bitmap, progress);
}

void ReadFlattenedLayers(TStream& stream, TIEBitmap& bitmap, TIOParamsVals&, bool paramsOnly,
                         TIEProgressState& progress) {
    if (!paramsOnly) ReadFlattened(stream, kFormatLayers, bitmap, progress);
}

void ReadFlattenedProject(TStream& stream, TIEBitmap& bitmap, TIOParamsVals&, bool paramsOnly,
                          TIEProgressState& progress) {
    if (!paramsOnly) ReadFlattened(stream, kFormatProject, bitmap, progress);
}

void LoadViewFormat(const FormatJob& job) {
    const TIEFileFormatId id = job.Params.FileType;
    auto* host = dynamic_cast<DocumentHost*>(job.IO.GetAttachedLumivex());
    if (host && (id == kFormatLayers || host->ShowsObjects())) {
        AbortOnFailure(job.Progress, [&] { LoadIntoView(job, id, *host); });
    } else if (job.IsFile) {
        ReadFlattened(job.Stream, id, job.Bitmap, job.Progress);
    } else {
        job.Progress.Abort("This format is read only into a view or from a file");
    }
}

}  // namespace qm

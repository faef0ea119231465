#include "dialogs/print/annotated_picture.h"

#include "document/objects/object_properties.h"
#include "document/objects/painting/object_layer.h"
#include "metadata/annotations/imaging_annotations.h"

namespace qm {

std::unique_ptr<TLumivexIO> CopyWithAnnotations(TLumivexIO& source) {
    auto copy = std::make_unique<TLumivexIO>();
    TIEBitmap& picture = *copy->GetIEBitmap();
    picture.Assign(*source.GetIEBitmap());
    if (const TIEImagingAnnot& annotations = source.Params.GetImagingAnnot(); annotations.GetCount() > 0) {
        ObjectStore objects;
        ObjectProperties properties(objects);
        annotations.CopyToVectorObjects(&properties);
        picture.SetPixelFormat(ie24RGB);
        DrawObjectsOntoImage(objects, picture, /*antialias=*/false);
    }
    copy->Params.SetDpiX(source.Params.GetDpiX());
    copy->Params.SetDpiY(source.Params.GetDpiY());
    copy->PrintResampleFilter = source.PrintResampleFilter;
    return copy;
}

}  // namespace qm

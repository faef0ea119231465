#include "dialogs/print/annotated_picture.h"

namespace qm {

std::unique_ptr<TLumivexIO> CopyWithAnnotations(const TLumivexIO& source) {
    auto copy = std::make_unique<TLumivexIO>();
    TIEBitmap& picture = *copy->GetIEBitmap();
    picture.Assign(*source.GetIEBitmap());
    copy->Params.SetDpiX(source.Params.GetDpiX());
    copy->Params.SetDpiY(source.Params.GetDpiY());
    copy->PrintResampleFilter = source.PrintResampleFilter;
    return copy;
}

}  // namespace qm

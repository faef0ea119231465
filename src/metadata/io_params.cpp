#include "metadata/io_params.h"

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/library/settings.h"
#include "metadata/annotations/imaging_annotations.h"
#include "platform/arithmetic.h"

namespace qm {

TIOParamsVals::TIOParamsVals(ParamsOwner* owner) : OwnerIO(owner) {
    ResetDefaults();
}

TIOParamsVals::~TIOParamsVals() = default;

void TIOParamsVals::ResetDefaults() {
    static_cast<ParamValues&>(*this) = {};
    FreeICCProfiles();
    if (OwnerIO) {
        const QSize size = OwnerIO->PlatformBitmapSize().value_or(QSize(Width, Height));
        Width = size.width();
        Height = size.height();
        SetDpiX(IEDefaultDpiX);
        SetDpiY(IEDefaultDpiY);
    }
    ClearAll();
}

void TIOParamsVals::ClearAll() {
    IPTCInfo.Clear();
    PhotoshopResources.clear();
    ImagingAnnot.reset();
    JPEGMarkers.Clear();
    ClearExif();
    Carried.reset();
    DICOMTags.Clear();
    for (QStringList* list : {&GIFComments, &PNGTextKeys, &PNGTextValues, &PXMComments}) list->clear();
    for (QString* text :
         {&TIFFDocumentName, &TIFFImageDescription, &TIFFPageName, &TGAImageID, &TGAAuthor, &TGAJobName, &XMPPacket}) {
        text->clear();
    }
    GetInputICCProfile().Clear();
}

void TIOParamsVals::ClearExif() {
    static_cast<ExifParams&>(*this) = {};
    static_cast<GpsParams&>(*this) = {};
    ExifThumbnail.reset();
    JPEGMarkers.DeleteFirstMarker(kJpegApp1, IEIsExifBlock);
}

void TIOParamsVals::Assign(const TIOParamsVals& source) {
    if (&source == this) return;
    // The resolution comes first, so that the exact values among the EXIF fields replace the whole ones.
    SetDpiX(source.dpiX_);
    SetDpiY(source.dpiY_);
    static_cast<ParamValues&>(*this) = source;
    static_cast<ICCProfileSet&>(*this) = source;
    Width = source.Width;
    Height = source.Height;
    IPTCInfo.Changed = true;
    ExifThumbnail = source.ExifThumbnail ? std::make_unique<TIEBitmap>(*source.ExifThumbnail) : nullptr;
    if (source.ImagingAnnot) {
        GetImagingAnnot().Assign(*source.ImagingAnnot);
    } else {
        ImagingAnnot.reset();
    }
    SetImageIndex(source.CURImageIndex);
    SetTIFFOrientation(source.TIFFOrientation);
    SetGetExifThumbnail(source.JPEGGetExifThumbnail);
}

void TIOParamsVals::AssignSaveOptions(const TIOParamsVals& source) {
    ForEachPart([&]<typename Part>(Part*) {
        if constexpr (requires { Part::SaveOptions; }) {
            const auto copy = [&](auto... fields) {
                ((static_cast<Part&>(*this).*fields = static_cast<const Part&>(source).*fields), ...);
            };
            std::apply(copy, Part::SaveOptions);
        }
    });
    SetTIFFOrientation(source.TIFFOrientation);
}

TIEImagingAnnot& TIOParamsVals::GetImagingAnnot() {
    if (!ImagingAnnot) ImagingAnnot = std::make_unique<TIEImagingAnnot>(this);
    return *ImagingAnnot;
}

void TIOParamsVals::SetDpi(int dpi) {
    SetDpiX(dpi);
    SetDpiY(dpi);
}

void TIOParamsVals::SetDpiX(int dpi) {
    dpiX_ = dpi;
    ExifXResolution = dpi;
    if (OwnerIO && ForwardDpiToView) OwnerIO->ForwardDpi(Qt::Horizontal, dpi);
}

void TIOParamsVals::SetDpiY(int dpi) {
    dpiY_ = dpi;
    ExifYResolution = dpi;
    if (OwnerIO && ForwardDpiToView) OwnerIO->ForwardDpi(Qt::Vertical, dpi);
}

void TIOParamsVals::SetDpiXFloat(double dpi) {
    SetDpiX(Trunc(dpi));
    ExifXResolution = dpi;
}

void TIOParamsVals::SetDpiYFloat(double dpi) {
    SetDpiY(Trunc(dpi));
    ExifYResolution = dpi;
}

void TIOParamsVals::SetImageIndex(int index) {
    ImageIndex = TIFFImageIndex = DCXImageIndex = GIFImageIndex = ICOImageIndex = CURImageIndex = index;
}

void TIOParamsVals::SetImageCount(int count) {
    ImageCount = TIFFImageCount = AVIFrameCount = GIFImageCount = MediaFileFrameCount = count;
}

void TIOParamsVals::SetAutoRotate(bool rotate) {
    AutoRotate = TIFFAutoRotate = JPEGAutoRotate = rotate;
}

void TIOParamsVals::SetGetExifThumbnail(bool get) {
    GetThumbnail = JPEGGetExifThumbnail = get;
}

void TIOParamsVals::SetTIFFOrientation(int orientation) {
    TIFFOrientation = ExifOrientation = orientation;
}

void TIOParamsVals::SetImageSize(QSize size) {
    Width = OriginalWidth = size.width();
    Height = OriginalHeight = size.height();
}

}  // namespace qm

// The parameter set: what a reader found in a file, and the options that steer the next read or write.
#pragma once

#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "imagecore/bitmap/carried_samples.h"
#include "imagecore/color/icc_profile.h"
#include "metadata/file_format_id.h"
#include "metadata/iptc/iptc_info_list.h"
#include "metadata/params/bmp_params.h"
#include "metadata/params/exif_params.h"
#include "metadata/params/gif_params.h"
#include "metadata/params/hd_photo_params.h"
#include "metadata/params/icon_params.h"
#include "metadata/params/jpeg_params.h"
#include "metadata/params/page_params.h"
#include "metadata/params/pcx_params.h"
#include "metadata/params/png_params.h"
#include "metadata/params/pxm_params.h"
#include "metadata/params/raw_bitmap_params.h"
#include "metadata/params/special_params.h"
#include "metadata/params/tga_params.h"
#include "metadata/params/tiff_params.h"

namespace qm {

class ObjectProperties;
class TIEBitmap;
class TIEImagingAnnot;

// What a parameter set needs of the I/O component that owns it.
class ParamsOwner {
public:
    // The size of the owner's platform bitmap, if it has one.
    virtual std::optional<QSize> PlatformBitmapSize() = 0;
    // Hands a changed resolution on to the attached view, if there is one.
    virtual void ForwardDpi(Qt::Orientation axis, int dpi) = 0;
    // The objects of the attached view, if it is a vector view; else null.
    virtual ObjectProperties* AttachedObjects() { return nullptr; }

protected:
    ~ParamsOwner() = default;
};

struct CommonParams {
    QString FileName;
    TIEFileFormatId FileType = kFormatUnknown;
    int BitsPerSample = 8;
    int SamplesPerPixel = 3;
    int OriginalWidth = 0;  // as stored in the file, before any scaling or choice of tile
    int OriginalHeight = 0;
    int ImageIndex = 0;
    int ImageCount = 0;
    bool GetThumbnail = false;       // deliver an embedded thumbnail in place of the picture
    bool IsResource = false;         // BMP, ICO and CUR data comes without its file header
    bool AutoRotate = false;         // turn the picture by its stored orientation
    bool NativePixelFormat = false;  // keep the file's pixel format instead of converting to 24 bits
    std::vector<TRGB> ColorMap;
    TIEIPTCInfoList IPTCInfo;
    QString XMPPacket;
    Bytes PhotoshopResources;  // the image resources that no other field holds, as whole "8BIM" blocks
    // What the load could not hold in memory; shared, since a copy of the parameters does not change it.
    std::shared_ptr<const CarriedSamples> Carried;

    // What AssignSaveOptions copies.
    static constexpr std::tuple SaveOptions{&CommonParams::BitsPerSample, &CommonParams::SamplesPerPixel};
};

// The parts of the parameter set, one for the common fields and one for each format or kind of metadata.
template <typename... Parts>
struct ParamParts : Parts... {
    // Calls `visit` once for each part, with a null pointer of its type.
    static constexpr void ForEachPart(auto&& visit) { (visit(static_cast<Parts*>(nullptr)), ...); }
};

// The members that are plain values: a reset assigns a new instance of this, and Assign copies it.
// clang-format off
struct ParamValues : ParamParts<CommonParams,
                                TiffParams,
                                GifParams,
                                JpegParams,
                                Jpeg2000Params,
                                PcxParams,
                                BmpParams,
                                RawBitmapParams,
                                IconParams,
                                PngParams,
                                TgaParams,
                                PxmParams,
                                HdPhotoParams,
                                PostScriptParams,
                                PdfParams,
                                CameraRawParams,
                                PsdParams,
                                DicomParams,
                                AviParams,
                                ExifParams,
                                GpsParams> {};
// clang-format on

class TIOParamsVals : public ParamValues, public ICCProfileSet {
public:
    explicit TIOParamsVals(ParamsOwner* owner = nullptr);
    ~TIOParamsVals();
    TIOParamsVals(const TIOParamsVals&) = delete;
    TIOParamsVals& operator=(const TIOParamsVals&) = delete;

    void ResetDefaults();
    // Forgets the metadata of the last read and leaves every option alone.
    void ClearAll();
    void ClearExif();
    void Assign(const TIOParamsVals& source);
    // The SaveOptions of every part.
    void AssignSaveOptions(const TIOParamsVals& source);

    // ExifXResolution and ExifYResolution follow these, and hold the exact values of the floating setters.
    int GetDpiX() const { return dpiX_; }
    int GetDpiY() const { return dpiY_; }
    void SetDpi(int dpi);
    void SetDpiX(int dpi);
    void SetDpiY(int dpi);
    void SetDpiXFloat(double dpi);
    void SetDpiYFloat(double dpi);

    // Each of these keeps a common field and the formats' own copies of it in step.
    void SetImageIndex(int index);
    void SetImageCount(int count);
    void SetAutoRotate(bool rotate);
    void SetGetExifThumbnail(bool get);
    void SetRawGetExifThumbnail(bool get) { RAWGetExifThumbnail = get; }
    void SetTIFFOrientation(int orientation);
    void SetExifOrientation(int orientation) { SetTIFFOrientation(orientation); }
    // Width, Height, OriginalWidth and OriginalHeight at once.
    void SetImageSize(QSize size);

    int ColorMapCount() const { return static_cast<int>(ColorMap.size()); }
    void FreeColorMap() { ColorMap = {}; }

    // Made at the first call.
    TIEImagingAnnot& GetImagingAnnot();

    ParamsOwner* OwnerIO;
    bool ForwardDpiToView = true;
    int Width = 0;  // before a JPEG read with TIEJpegScale::FitSize, the size that is wanted
    int Height = 0;
    std::unique_ptr<TIEBitmap> ExifThumbnail;
    std::unique_ptr<TIEImagingAnnot> ImagingAnnot;

    // Neither a reset nor Assign touches these.
    int JPEGWarningCount = 0;
    int JPEGWarningCode = 0;
    int MediaFileFrameCount = 0;
    int MediaFileFrameDelayTime = 0;

private:
    int dpiX_ = 0;
    int dpiY_ = 0;
};

}  // namespace qm

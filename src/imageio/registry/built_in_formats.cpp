#include "imageio/registry/built_in_formats.h"

#include <algorithm>

#include "document/objects/object_stream.h"
#include "document/project_stream.h"
#include "formats/bmp/bmp_format.h"
#include "formats/gif/gif_format.h"
#include "formats/hdphoto/hd_photo_format.h"
#include "formats/ico/ico_format.h"
#include "formats/jpeg/jpeg_format.h"
#include "formats/metafile/metafile_signatures.h"
#include "formats/pages/pdf_format.h"
#include "formats/pages/postscript_format.h"
#include "formats/pcx/dcx_format.h"
#include "formats/pcx/pcx_format.h"
#include "formats/png/png_format.h"
#include "formats/pxm/pxm_format.h"
#include "formats/rawbitmap/raw_bitmap_format.h"
#include "formats/tga/tga_format.h"
#include "formats/tiff/tiff_format.h"
#include "formats/wbmp/wbmp_format.h"
#include "imageio/metafile/metafile_loading.h"
#include "imageio/operations/gif_operations.h"
#include "imageio/operations/jpeg_operations.h"
#include "imageio/operations/pcx_streams.h"
#include "imageio/operations/png_operations.h"
#include "imageio/operations/psd_layers.h"
#include "imageio/operations/tiff_operations.h"
#include "imageio/operations/view_formats.h"
#include "specialformats/cameraraw/camera_raw_format.h"
#include "specialformats/dicom/dicom_format.h"
#include "specialformats/jpeg2000/jpeg2000_format.h"
#include "specialformats/psd/psd_format.h"

namespace qm {
namespace {

using enum FormatTrait;

constexpr EnumSet kDocumentTraits{LoadsDocument, NoDefaultResolution, NoDpiAdjustment, NoViewDpi};

// For the formats that the registry lists as writable although a bitmap alone cannot be saved in them.
void RefuseToWrite(TStream&, const TIEBitmap&, TIOParamsVals&, TIEProgressState& progress) {
    progress.Abort("A picture alone cannot be saved in this format");
}

constexpr BuiltInFormat kFormats[] = {
    {
        .Id = kFormatTiff,
        .FullName = "TIFF Bitmap",
        .Extensions = "TIF;TIFF;FAX;G3N;G3F;XIF",
        .DialogPage = {ParamsDialogPage::Tiff},
        .Recognise = IsPlainTiffStream,
        .Read = TiffReadImage,
        .Write = TiffWriteImage,
        .Load = LoadTiff,
        .Save = SaveTiff,
        .CountFrames = TiffPageCountOfFile,
        .PictureIndex = &TIOParamsVals::TIFFImageIndex,
    },
    {
        .Id = kFormatGif,
        .FullName = "CompuServe Bitmap",
        .Extensions = "GIF",
        .DialogPage = {ParamsDialogPage::Gif},
        .Read = GifReadImage,
        .Write = GifWriteImage,
        .Traits = {NoViewDpi},
        .Load = LoadGif,
        .CountFrames = GifFrameCountOfFile,
        .PictureIndex = &TIOParamsVals::GIFImageIndex,
    },
    {
        .Id = kFormatJpeg,
        .FullName = "JPEG Bitmap",
        .Extensions = "JPG;JPEG;JPE;JIF",
        .DialogPage = {ParamsDialogPage::Jpeg},
        .Recognise = IsJpegStream,
        .Read = JpegReadImage,
        .Write = JpegWriteImage,
        .Traits = {Saves24Bits},
        .Load = LoadJpeg,
        .Save = SaveJpeg,
    },
    {
        .Id = kFormatPcx,
        .FullName = "PaintBrush",
        .Extensions = "PCX",
        .DialogPage = {ParamsDialogPage::Pcx},
        .Read = PcxReadImage,
        .Write = PcxWriteImage,
        .Traits = {Saves24Bits},
        .Load = LoadPcx,
        .Save = SavePcx,
    },
    {
        .Id = kFormatBmp,
        .FullName = "Windows Bitmap",
        .Extensions = "BMP;DIB;RLE",
        .DialogPage = {ParamsDialogPage::Bmp},
        .Read = BmpReadImage,
        .Write = BmpWriteImage,
    },
    {
        .Id = kFormatRawBitmap,
        .FullName = "Raw Bitmap",
        .Extensions = "",
        .Read = RawBitmapReadImage,
        .Write = RefuseToWrite,
        .Traits = {NoDefaultResolution, NoDpiAdjustment, NoViewDpi},
    },
    {
        .Id = kFormatIco,
        .FullName = "Windows Icon",
        .Extensions = "ICO",
        .Recognise = IsIcoStream,
        .Read = IcoReadImage,
        .Write = IcoWriteImage,
        .Traits = {Saves24Bits},
        .CountFrames = IcoImageCountOfFile,
        .PictureIndex = &TIOParamsVals::ICOImageIndex,
    },
    {
        .Id = kFormatCur,
        .FullName = "Windows Cursor",
        .Extensions = "CUR",
        .Recognise = IsCurStream,
        .Read = CurReadImage,
        .CountFrames = IcoImageCountOfFile,
        .PictureIndex = &TIOParamsVals::CURImageIndex,
    },
    {
        .Id = kFormatPng,
        .FullName = "Portable Network Graphics",
        .Extensions = "PNG",
        .DialogPage = {ParamsDialogPage::Png},
        .Recognise = IsPngStream,
        .Read = PngReadImage,
        .Write = PngWriteImage,
        .Load = LoadPng,
    },
    {
        .Id = kFormatDicom,
        .FullName = "DICOM Bitmap",
        .Extensions = "DCM;DIC;DICOM",
        .Recognise = IsDicomStream,
        .Read = DicomReadImage,
        .Traits = {NoDefaultResolution, NoDpiAdjustment, NoViewDpi},
        .CountFrames = DicomImageCount,
        .PictureIndex = &TIOParamsVals::ImageIndex,
    },
    {
        .Id = kFormatWmf,
        .FullName = "Windows Metafile",
        .Extensions = "WMF",
        .Recognise = IsWmfStream,
        .Read = MetafileReadImage,
        .Traits = {NoDpiAdjustment},
        .Load = LoadMetafile,
    },
    {
        .Id = kFormatEmf,
        .FullName = "Enhanced Windows Metafile",
        .Extensions = "EMF",
        .Recognise = IsEmfStream,
        .Read = MetafileReadImage,
        .Traits = {NoDpiAdjustment},
        .Load = LoadMetafile,
    },
    {
        .Id = kFormatTga,
        .FullName = "Targa Bitmap",
        .Extensions = "TGA;TARGA;VDA;ICB;VST;PIX",
        .DialogPage = {ParamsDialogPage::Tga},
        .Recognise = IsTgaStream,
        .Read = TgaReadImage,
        .Write = TgaWriteImage,
        .Traits = {Saves24Bits},
    },
    {
        .Id = kFormatPxm,
        .FullName = "Portable Pixmap, GrayMap, BitMap",
        .Extensions = "PXM;PPM;PGM;PBM",
        .Recognise = IsPxmStream,
        .Read = PxmReadImage,
        .Write = PxmWriteImage,
        .Traits = {NoViewDpi},
    },
    {
        .Id = kFormatWbmp,
        .FullName = "Wireless Bitmap",
        .Extensions = "WBMP",
        .Read = WbmpReadImage,
        .Write = WbmpWriteImage,
        .Traits = {Saves24Bits, NoDpiAdjustment, NoViewDpi},
    },
    {
        .Id = kFormatJp2,
        .FullName = "JPEG2000",
        .Extensions = "JP2",
        .DialogPage = {ParamsDialogPage::Jpeg2000},
        .Recognise = IsJp2Stream,
        .Read = Jpeg2000ReadImage,
        .Write = Jp2WriteImage,
        .Traits = {Saves24Bits},
    },
    {
        .Id = kFormatJ2k,
        .FullName = "JPEG2000 Code Stream",
        .Extensions = "J2K;JPC;J2C",
        .DialogPage = {ParamsDialogPage::Jpeg2000},
        .Recognise = IsJ2kCodestream,
        .Read = Jpeg2000ReadImage,
        .Write = J2kWriteImage,
        .Traits = {Saves24Bits},
    },
    {
        .Id = kFormatPostScript,
        .FullName = "PostScript Level 2",
        .Extensions = "PS;EPS",
        .Write = PostScriptWriteImage,
        .Traits = {Saves24Bits},
    },
    {
        .Id = kFormatPdf,
        .FullName = "Adobe PDF",
        .Extensions = "PDF",
        .Write = PdfWriteImage,
        .Traits = {Saves24Bits},
    },
    {
        .Id = kFormatDcx,
        .FullName = "Multipage PCX",
        .Extensions = "DCX",
        .Recognise = IsDcxStream,
        .Read = DcxReadImage,
        .Write = DcxWriteImage,
        .CountFrames = DcxPageCountOfFile,
        .PictureIndex = &TIOParamsVals::DCXImageIndex,
    },
    {
        .Id = kFormatCameraRaw,
        .FullName = "Camera RAW",
        .Extensions = "CRW;CR2;NEF;RAW;PEF;RAF;X3F;BAY;ORF;SRF;MRW;DCR;SR2",
        .Recognise = IsCameraRawStream,
        .Read = CameraRawReadImage,
    },
    {
        .Id = kFormatPsd,
        .FullName = "Photoshop PSD",
        .Extensions = "PSD",
        .Recognise = IsPsdStream,
        .Read = PsdReadImage,
        .Write = PsdWriteImage,
        .Traits = {LoadsDocument},
        .Load = LoadPsd,
        .Save = SavePsd,
    },
    {
        .Id = kFormatObjects,
        .FullName = "Vectorial objects",
        .Extensions = "IEV",
        .Recognise = IETestIEVStream,
        .Read = ReadFlattenedObjects,
        .Write = RefuseToWrite,
        .Traits = kDocumentTraits,
        .Load = LoadViewFormat,
    },
    {
        .Id = kFormatLayers,
        .FullName = "Layers",
        .Extensions = "LYR",
        .Recognise = IETestLayersStream,
        .Read = ReadFlattenedLayers,
        .Write = RefuseToWrite,
        .Traits = kDocumentTraits,
        .Load = LoadViewFormat,
    },
    {
        .Id = kFormatProject,
        .FullName = "Layers and objects",
        .Extensions = "ALL",
        .Recognise = IETestProjectStream,
        .Read = ReadFlattenedProject,
        .Write = RefuseToWrite,
        .Traits = kDocumentTraits,
        .Load = LoadViewFormat,
    },
    {
        .Id = kFormatHdPhoto,
        .FullName = "Microsoft HD Photo",
        .Extensions = "WDP;HDP",
        .Recognise = IsHdPhotoStream,
        .Read = HdPhotoReadImage,
        .Write = HdPhotoWriteImage,
        .CountFrames = HdPhotoImageCount,
        .PictureIndex = &TIOParamsVals::ImageIndex,
    },
};

}  // namespace

std::span<const BuiltInFormat> BuiltInFormats() {
    return kFormats;
}

const BuiltInFormat* FindBuiltInFormat(TIEFileFormatId id) {
    const BuiltInFormat* format = std::ranges::find(kFormats, id, &BuiltInFormat::Id);
    return format == std::end(kFormats) ? nullptr : format;
}

}  // namespace qm

#include "imageio/registry/built_in_formats.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "document/objects/object_stream.h"
#include "document/project_stream.h"
#include "formats/bmp/bmp_format.h"
#include "formats/common/reading.h"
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
#include "imageio/lumivex_io.h"
#include "imageio/metafile/metafile_loading.h"
#include "imageio/operations/gif_operations.h"
#include "imageio/operations/jpeg_operations.h"
#include "imageio/operations/pcx_streams.h"
#include "imageio/operations/png_operations.h"
#include "imageio/operations/psd_layers.h"
#include "imageio/operations/tiff_operations.h"
#include "imageio/operations/view_formats.h"
#include "imageio/registry/format_detection.h"
#include "specialformats/cameraraw/camera_raw_format.h"
#include "specialformats/dicom/dicom_format.h"
#include "specialformats/jpeg2000/jpeg2000_format.h"
#include "specialformats/psd/psd_format.h"

namespace qm {
namespace {

using enum FormatTrait;
using namespace std::string_view_literals;

constexpr EnumSet kDocumentTraits{LoadsDocument, NoDefaultResolution, NoDpiAdjustment, NoViewDpi};

// For the formats that the registry lists as writable although a bitmap alone cannot be saved in them.
void RefuseToWrite(TStream&, const TIEBitmap&, TIOParamsVals&, TIEProgressState& progress) {
    progress.Abort("A picture alone cannot be saved in this format");
}

// The stream is longer than `sizeAbove` bytes and begins with `prefix`.
bool HasSignature(TStream& stream, std::int64_t sizeAbove, std::string_view prefix) {
    return stream.GetSize() > sizeAbove && StartsWith(PeekBytes(stream, prefix.size()), prefix);
}

// The words for the values of an enumeration, and none for a value beyond them.
QString WordFor(auto value, std::initializer_list<const char*> words) {
    const auto index = static_cast<std::size_t>(value);
    return index < words.size() ? words.begin()[index] : "";
}

QString DescribeJpeg2000(const TIOParamsVals& params) {
    return WordFor(params.J2KColorSpace, {" Gray level", " RGB", " YCbCr"});
}

// Callers name a format by its calls in lumivex_io.h as well. Its row names them, for the compiler to look them up.
template <auto... Named>
constexpr bool Calls = sizeof...(Named) > 0;

using IO = TLumivexIO;

constexpr BuiltInFormat kFormats[] = {
    {
        .Id = kFormatTiff,
        .FullName = "TIFF Bitmap",
        .Extensions = "TIF;TIFF;FAX;G3N;G3F;XIF",
        .DialogPage = {ParamsDialogPage::Tiff},
        .Signature = [](TStream& stream) { return HasSignature(stream, 12, "TIFF\0"sv); },  // behind a stream header
        .Recognise = {IsPlainTiffStream, 20},
        .Read = TiffReadImage,
        .Write = TiffWriteImage,
        .Load = LoadTiff,
        .Save = SaveTiff,
        .CountFrames = TiffPageCountOfFile,
        .PictureIndex = &TIOParamsVals::TIFFImageIndex,
        .DescribeVariant =
            [](const TIOParamsVals& params) {
                return WordFor(params.TIFFCompression,
                               {" Uncompressed", " Huffman", " Group 3 Fax", " Group 3 Fax 2D", " Group 4 Fax", " LZW",
                                " Jpeg v.5", " Jpeg", " PackBits RLE", " ZIP", " Deflate"});
            },
        .HasCalls = Calls<&IO::LoadFromFileTIFF, &IO::SaveToFileTIFF>,
    },
    {
        .Id = kFormatGif,
        .FullName = "CompuServe Bitmap",
        .Extensions = "GIF",
        .DialogPage = {ParamsDialogPage::Gif},
        .Signature = [](TStream& stream) { return HasSignature(stream, 13, "GIF"); },
        .Read = GifReadImage,
        .Write = GifWriteImage,
        .Traits = {NoViewDpi},
        .Load = LoadGif,
        .CountFrames = GifFrameCountOfFile,
        .PictureIndex = &TIOParamsVals::GIFImageIndex,
        .DescribeVariant =
            [](const TIOParamsVals& params) { return QString(params.GIFInterlaced ? " Interlaced" : ""); },
        .HasCalls = Calls<&IO::LoadFromFileGIF, &IO::SaveToFileGIF>,
    },
    {
        .Id = kFormatJpeg,
        .FullName = "JPEG Bitmap",
        .Extensions = "JPG;JPEG;JPE;JIF",
        .DialogPage = {ParamsDialogPage::Jpeg},
        .Signature = [](TStream& stream) { return HasSignature(stream, 12, "JFIF\0"sv); },  // behind a stream header
        .Recognise = {IsJpegStream, 190},  // last, as it takes whatever has a start of image near its beginning
        .Read = JpegReadImage,
        .Write = JpegWriteImage,
        .Traits = {Saves24Bits},
        .Load = LoadJpeg,
        .Save = SaveJpeg,
        .DescribeVariant =
            [](const TIOParamsVals& params) {
                return WordFor(params.JPEGColorSpace, {"", " Gray level", " YCbCr", " CMYK", " YCbCrK"});
            },
        .HasCalls = Calls<&IO::LoadFromFileJPEG, &IO::SaveToFileJPEG>,
    },
    {
        .Id = kFormatPcx,
        .FullName = "PaintBrush",
        .Extensions = "PCX",
        .DialogPage = {ParamsDialogPage::Pcx},
        // Behind a stream header, behind the old header of four bytes, or by the maker's byte and the version.
        .Signature =
            [](TStream& stream) {
                const Bytes head = PeekBytes(stream, 2);
                return HasSignature(stream, 12, "PCX2\0"sv) || HasSignature(stream, 4, "PCX\0"sv) ||
                       (stream.GetSize() > 128 && head.size() == 2 && head[0] == 10 && head[1] <= 5);
            },
        .Read = PcxReadImage,
        .Write = PcxWriteImage,
        .Traits = {Saves24Bits},
        .Load = LoadPcx,
        .Save = SavePcx,
        .DescribeVariant =
            [](const TIOParamsVals& params) { return WordFor(params.PCXCompression, {" Uncompressed"}); },
        .HasCalls = Calls<&IO::LoadFromFilePCX, &IO::SaveToFilePCX>,
    },
    {
        .Id = kFormatBmp,
        .FullName = "Windows Bitmap",
        .Extensions = "BMP;DIB;RLE",
        .DialogPage = {ParamsDialogPage::Bmp},
        .Signature = [](TStream& stream) { return HasSignature(stream, 14, "BM"); },
        .Read = BmpReadImage,
        .Write = BmpWriteImage,
        .DescribeVariant =
            [](const TIOParamsVals& params) {
                return WordFor(params.BMPVersion, {" ver.1", " ver.3", " OS/2 v.1", " OS/2 v.2"});
            },
        .HasCalls = Calls<&IO::LoadFromFileBMP, &IO::SaveToFileBMP>,
    },
    {
        .Id = kFormatRawBitmap,
        .FullName = "Raw Bitmap",
        .Extensions = "",
        .Read = RawBitmapReadImage,
        .Write = RefuseToWrite,
        .Traits = {NoDefaultResolution, NoDpiAdjustment, NoViewDpi},
        .HasCalls = Calls<&IO::LoadFromFileRawBitmap>,
    },
    {
        .Id = kFormatIco,
        .FullName = "Windows Icon",
        .Extensions = "ICO",
        .Recognise = {IsIcoStream, 50},
        .Read = IcoReadImage,
        .Write = IcoWriteImage,
        .Traits = {Saves24Bits},
        .CountFrames = IcoImageCountOfFile,
        .PictureIndex = &TIOParamsVals::ICOImageIndex,
        .HasCalls = Calls<&IO::LoadFromFileICO, &IO::SaveToFileICO>,
    },
    {
        .Id = kFormatCur,
        .FullName = "Windows Cursor",
        .Extensions = "CUR",
        .Recognise = {IsCurStream, 60},
        .Read = CurReadImage,
        .CountFrames = IcoImageCountOfFile,
        .PictureIndex = &TIOParamsVals::CURImageIndex,
        .HasCalls = Calls<&IO::LoadFromFileCUR>,
    },
    {
        .Id = kFormatPng,
        .FullName = "Portable Network Graphics",
        .Extensions = "PNG",
        .DialogPage = {ParamsDialogPage::Png},
        .Recognise = {[](TStream& stream) { return stream.GetSize() > 8 && IsPngStream(stream); }, 30},
        .Read = PngReadImage,
        .Write = PngWriteImage,
        .Load = LoadPng,
        .DescribeVariant =
            [](const TIOParamsVals& params) { return QString(params.PNGInterlaced ? " Interlaced" : ""); },
        .HasCalls = Calls<&IO::LoadFromFilePNG, &IO::SaveToFilePNG>,
    },
    {
        .Id = kFormatDicom,
        .FullName = "DICOM Bitmap",
        .Extensions = "DCM;DIC;DICOM",
        .Recognise = {IsDicomStream, 40},
        .Read = DicomReadImage,
        .Traits = {NoDefaultResolution, NoDpiAdjustment, NoViewDpi},
        .CountFrames = DicomImageCount,
        .PictureIndex = &TIOParamsVals::ImageIndex,
        .HasCalls = Calls<&IO::LoadFromFileDICOM>,
    },
    {
        .Id = kFormatWmf,
        .FullName = "Windows Metafile",
        .Extensions = "WMF",
        .Recognise = {IsWmfStream, 130},
        .Read = MetafileReadImage,
        .Traits = {NoDpiAdjustment},
        .Load = LoadMetafile,
        .HasCalls = Calls<&IO::LoadFromFileMetafile>,
    },
    {
        .Id = kFormatEmf,
        .FullName = "Enhanced Windows Metafile",
        .Extensions = "EMF",
        .Recognise = {IsEmfStream, 140},
        .Read = MetafileReadImage,
        .Traits = {NoDpiAdjustment},
        .Load = LoadMetafile,
        .HasCalls = Calls<&IO::LoadFromFileMetafile>,
    },
    {
        .Id = kFormatTga,
        .FullName = "Targa Bitmap",
        .Extensions = "TGA;TARGA;VDA;ICB;VST;PIX",
        .DialogPage = {ParamsDialogPage::Tga},
        .Recognise = {IsTgaStream, 70},
        .Read = TgaReadImage,
        .Write = TgaWriteImage,
        .Traits = {Saves24Bits},
        .DescribeVariant =
            [](const TIOParamsVals& params) { return QString(params.TGACompressed ? " Compressed" : " Uncompressed"); },
        .HasCalls = Calls<&IO::LoadFromFileTGA, &IO::SaveToFileTGA>,
    },
    {
        .Id = kFormatPxm,
        .FullName = "Portable Pixmap, GrayMap, BitMap",
        .Extensions = "PXM;PPM;PGM;PBM",
        .Recognise = {IsPxmStream, 80},
        .Read = PxmReadImage,
        .Write = PxmWriteImage,
        .Traits = {NoViewDpi},
        .HasCalls = Calls<&IO::LoadFromFilePXM, &IO::SaveToFilePXM>,
    },
    {
        .Id = kFormatWbmp,
        .FullName = "Wireless Bitmap",
        .Extensions = "WBMP",
        .Read = WbmpReadImage,
        .Write = WbmpWriteImage,
        .Traits = {Saves24Bits, NoDpiAdjustment, NoViewDpi},
        .HasCalls = Calls<&IO::LoadFromFileWBMP, &IO::SaveToFileWBMP>,
    },
    {
        .Id = kFormatJp2,
        .FullName = "JPEG2000",
        .Extensions = "JP2",
        .DialogPage = {ParamsDialogPage::Jpeg2000},
        .Recognise = {IsJp2Stream, 90},
        .Read = Jpeg2000ReadImage,
        .Write = Jp2WriteImage,
        .Traits = {Saves24Bits},
        .DescribeVariant = DescribeJpeg2000,
        .HasCalls = Calls<&IO::LoadFromFileJP2, &IO::SaveToFileJP2>,
    },
    {
        .Id = kFormatJ2k,
        .FullName = "JPEG2000 Code Stream",
        .Extensions = "J2K;JPC;J2C",
        .DialogPage = {ParamsDialogPage::Jpeg2000},
        .Recognise = {IsJ2kCodestream, 100},
        .Read = Jpeg2000ReadImage,
        .Write = J2kWriteImage,
        .Traits = {Saves24Bits},
        .DescribeVariant = DescribeJpeg2000,
        .HasCalls = Calls<&IO::LoadFromFileJ2K, &IO::SaveToFileJ2K>,
    },
    {
        .Id = kFormatPostScript,
        .FullName = "PostScript Level 2",
        .Extensions = "PS;EPS",
        .Write = PostScriptWriteImage,
        .Traits = {Saves24Bits},
        .HasCalls = Calls<&IO::SaveToFilePS>,
    },
    {
        .Id = kFormatPdf,
        .FullName = "Adobe PDF",
        .Extensions = "PDF",
        .Write = PdfWriteImage,
        .Traits = {Saves24Bits},
        .HasCalls = Calls<&IO::SaveToFilePDF>,
    },
    {
        .Id = kFormatDcx,
        .FullName = "Multipage PCX",
        .Extensions = "DCX",
        .Recognise = {IsDcxStream, 120},
        .Read = DcxReadImage,
        .Write = DcxWriteImage,
        .CountFrames = DcxPageCountOfFile,
        .PictureIndex = &TIOParamsVals::DCXImageIndex,
        .HasCalls = Calls<&IO::LoadFromFileDCX, &IO::SaveToFileDCX>,
    },
    {
        .Id = kFormatCameraRaw,
        .FullName = "Camera RAW",
        .Extensions = "CRW;CR2;NEF;RAW;PEF;RAF;X3F;BAY;ORF;SRF;MRW;DCR;SR2",
        .Recognise = {IsCameraRawStream, kTurnAfterRegisteredFormats},  // the vaguest test of all
        .Read = CameraRawReadImage,
        .DescribeVariant = [](const TIOParamsVals& params) { return " (" + params.RAWCamera + ")"; },
        .HasCalls = Calls<&IO::LoadFromFileRAW>,
    },
    {
        .Id = kFormatPsd,
        .FullName = "Photoshop PSD",
        .Extensions = "PSD",
        .Recognise = {IsPsdStream, 150},
        .Read = PsdReadImage,
        .Write = PsdWriteImage,
        .Traits = {LoadsDocument},
        .Load = LoadPsd,
        .Save = SavePsd,
        .HasCalls = Calls<&IO::LoadFromFilePSD, &IO::SaveToFilePSD>,
    },
    {
        .Id = kFormatObjects,
        .FullName = "Vectorial objects",
        .Extensions = "IEV",
        .Recognise = {IETestIEVStream, 160},
        .Read = ReadFlattenedObjects,
        .Write = RefuseToWrite,
        .Traits = kDocumentTraits,
        .Load = LoadViewFormat,
        .HasCalls = Calls<&IO::LoadViewFormatFromFile>,
    },
    {
        .Id = kFormatLayers,
        .FullName = "Layers",
        .Extensions = "LYR",
        .Recognise = {IETestLayersStream, 170},
        .Read = ReadFlattenedLayers,
        .Write = RefuseToWrite,
        .Traits = kDocumentTraits,
        .Load = LoadViewFormat,
        .HasCalls = Calls<&IO::LoadViewFormatFromFile>,
    },
    {
        .Id = kFormatProject,
        .FullName = "Layers and objects",
        .Extensions = "ALL",
        .Recognise = {IETestProjectStream, 180},
        .Read = ReadFlattenedProject,
        .Write = RefuseToWrite,
        .Traits = kDocumentTraits,
        .Load = LoadViewFormat,
        .HasCalls = Calls<&IO::LoadViewFormatFromFile>,
    },
    {
        .Id = kFormatHdPhoto,
        .FullName = "Microsoft HD Photo",
        .Extensions = "WDP;HDP",
        .IsAvailable = IsWicAvailable,
        .Recognise = {IsHdPhotoStream, 10},  // before TIFF, as it is a TIFF container
        .Read = HdPhotoReadImage,
        .Write = HdPhotoWriteImage,
        .CountFrames = HdPhotoImageCount,
        .PictureIndex = &TIOParamsVals::ImageIndex,
        .HasCalls = Calls<&IO::LoadFromFileHDP, &IO::SaveToFileHDP>,
    },
};

// AVI is recognised, but read only as a video, so it has no row. Its test takes this turn among theirs.
constexpr ContentTestStep kAviTest{kFormatAvi, {IsAviStream, 110}};

// By its turn: a function's address is no constant that every build can compare with null (the sanitizers' cannot).
// That every test has its turn, and every turn its test, the registry's tests check.
constexpr bool HasContentTest(const BuiltInFormat& format) {
    return format.Recognise.Turn != 0;
}

constexpr auto kContentTestOrder = [] {
    std::array<ContentTestStep, std::ranges::count_if(kFormats, HasContentTest) + 1> steps{kAviTest};
    auto step = steps.begin() + 1;
    for (const BuiltInFormat& format : kFormats) {
        if (HasContentTest(format)) *step++ = {format.Id, format.Recognise};
    }
    std::ranges::sort(steps, {}, [](const ContentTestStep& step) { return step.Test.Turn; });
    return steps;
}();

// What the compiler can check of the rows.
static_assert(std::ranges::adjacent_find(kContentTestOrder, {},
                                         [](const ContentTestStep& step) { return step.Test.Turn; }) ==
                  kContentTestOrder.end(),
              "two content tests have the same turn");
static_assert(
    [] {
        std::array<TIEFileFormatId, std::size(kFormats)> ids{};
        std::ranges::transform(kFormats, ids.begin(), &BuiltInFormat::Id);
        std::ranges::sort(ids);
        return std::ranges::adjacent_find(ids) == ids.end() && !std::ranges::binary_search(ids, kFormatAvi);
    }(),
    "two rows have the same id");
static_assert(
    std::ranges::none_of(kFormats,
                         [](const BuiltInFormat& format) {
                             return format.DialogPage.HasAny({ParamsDialogPage::All, ParamsDialogPage::OfFileType});
                         }),
    "a row names the pages of its own format");

static_assert(std::ranges::all_of(kFormats, &BuiltInFormat::HasCalls),
              "a format needs its LoadFromFile and SaveToFile calls in lumivex_io.h, named in its row");

}  // namespace

std::span<const BuiltInFormat> BuiltInFormats() {
    return kFormats;
}

const BuiltInFormat* FindBuiltInFormat(TIEFileFormatId id) {
    const BuiltInFormat* format = std::ranges::find(kFormats, id, &BuiltInFormat::Id);
    return format == std::end(kFormats) ? nullptr : format;
}

std::span<const ContentTestStep> ContentTestOrder() {
    return kContentTestOrder;
}

}  // namespace qm

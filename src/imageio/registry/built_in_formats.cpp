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

constexpr Evidence StrongIf(bool passes) {
    return passes ? Evidence::Strong : Evidence::None;
}

// A header whose first directory is not in the file is what a TIFF file cut short has, and what a file of another
// format may hold in its first bytes: the preamble of a DICOM file, for one.
Evidence WeighTiff(TStream& stream) {
    if (!IsPlainTiffStream(stream)) return Evidence::None;
    return TiffEndsBeforeFirstDirectory(stream) ? Evidence::Weak : Evidence::Strong;
}

// A start of image at the very beginning, or one found a little further in.
Evidence WeighJpeg(TStream& stream) {
    if (JpegFindSOI(stream, false) == 0) return Evidence::Strong;
    return IsJpegStream(stream) ? Evidence::Weak : Evidence::None;
}

// The prefix is four bytes at a fixed place, which the pixels of a PCX file may hold as well; in a DICOM file
// the elements of its meta group follow it (PS3.10 7.1).
Evidence WeighDicom(TStream& stream) {
    constexpr std::size_t kMetaGroupAt = 132;
    if (!IsDicomStream(stream)) return Evidence::None;
    const Bytes head = PeekBytes(stream, kMetaGroupAt + 2);
    const bool hasMetaGroup = head.size() == kMetaGroupAt + 2 && head[kMetaGroupAt] == 2 && head[kMetaGroupAt + 1] == 0;
    return hasMetaGroup ? Evidence::Strong : Evidence::Weak;
}

// The words for the values of an enumeration, and none for a value beyond them.
QString WordFor(auto value, std::initializer_list<const char*> words) {
    const auto index = static_cast<std::size_t>(value);
    return index < words.size() ? words.begin()[index] : "";
}

QString DescribeJpeg2000(const TIOParamsVals& params) {
    return WordFor(params.J2KColorSpace, {" Gray level", " RGB", " YCbCr"});
}

using IO = TLumivexIO;

// The call that a member names, or null for nullptr.
template <auto Call, typename Argument>
constexpr auto CallOf() {
    using Thunk = void (*)(IO&, Argument&);
    if constexpr (std::is_null_pointer_v<decltype(Call)>) {
        return Thunk{};
    } else {
        return Thunk{[](IO& io, Argument& argument) { (io.*Call)(argument); }};
    }
}

// Callers name a format by its calls in lumivex_io.h as well. Its row names them, for the compiler to look them up: the
// loads, and the saves of a format that can be written.
template <auto LoadFile, auto LoadStream, auto SaveFile = nullptr, auto SaveStream = nullptr>
constexpr FormatCalls Calls{CallOf<LoadFile, const QString>(), CallOf<LoadStream, TStream>(),
                            CallOf<SaveFile, const QString>(), CallOf<SaveStream, TStream>()};

// Metafiles have one pair of calls for both formats, with the size to render at.
constexpr FormatCalls kMetafileCalls{
    .LoadFile = [](IO& io, const QString& fileName) { io.LoadFromFileMetafile(fileName); },
    .LoadStream = [](IO& io, TStream& stream) { io.LoadFromStreamMetafile(stream); },
};

// The formats of the view have one pair of calls for all three, which take the id.
template <TIEFileFormatId Id>
constexpr FormatCalls kViewFormatCalls{
    .LoadFile = [](IO& io, const QString& fileName) { io.LoadViewFormatFromFile(fileName, Id); },
    .LoadStream = [](IO& io, TStream& stream) { io.LoadViewFormatFromStream(stream, Id); },
};

constexpr BuiltInFormat kFormats[] = {
    {
        .Id = kFormatTiff,
        .FullName = "TIFF Bitmap",
        .Extensions = "TIF;TIFF;FAX;G3N;G3F;XIF",
        .DialogPage = {ParamsDialogPage::Tiff},
        .Signature = [](TStream& stream) { return StrongIf(HasSignature(stream, 12, "TIFF\0"sv)); },  // stream header
        .Recognise = {WeighTiff, 20},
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
        .Calls = Calls<&IO::LoadFromFileTIFF, &IO::LoadFromStreamTIFF, &IO::SaveToFileTIFF, &IO::SaveToStreamTIFF>,
    },
    {
        .Id = kFormatGif,
        .FullName = "CompuServe Bitmap",
        .Extensions = "GIF",
        .DialogPage = {ParamsDialogPage::Gif},
        .Signature = [](TStream& stream) { return StrongIf(HasSignature(stream, 13, "GIF")); },
        .Read = GifReadImage,
        .Write = GifWriteImage,
        .Traits = {NoViewDpi},
        .Load = LoadGif,
        .CountFrames = GifFrameCountOfFile,
        .PictureIndex = &TIOParamsVals::GIFImageIndex,
        .DescribeVariant =
            [](const TIOParamsVals& params) { return QString(params.GIFInterlaced ? " Interlaced" : ""); },
        .Calls = Calls<&IO::LoadFromFileGIF, &IO::LoadFromStreamGIF, &IO::SaveToFileGIF, &IO::SaveToStreamGIF>,
    },
    {
        .Id = kFormatJpeg,
        .FullName = "JPEG Bitmap",
        .Extensions = "JPG;JPEG;JPE;JIF",
        .DialogPage = {ParamsDialogPage::Jpeg},
        .Signature = [](TStream& stream) { return StrongIf(HasSignature(stream, 12, "JFIF\0"sv)); },  // stream header
        .Recognise = {WeighJpeg, 190},  // last, as it takes whatever has a start of image near its beginning
        .Read = JpegReadImage,
        .Write = JpegWriteImage,
        .Traits = {Saves24Bits},
        .Load = LoadJpeg,
        .Save = SaveJpeg,
        .DescribeVariant =
            [](const TIOParamsVals& params) {
                return WordFor(params.JPEGColorSpace, {"", " Gray level", " YCbCr", " CMYK", " YCbCrK"});
            },
        .Calls = Calls<&IO::LoadFromFileJPEG, &IO::LoadFromStreamJPEG, &IO::SaveToFileJPEG, &IO::SaveToStreamJPEG>,
    },
    {
        .Id = kFormatPcx,
        .FullName = "PaintBrush",
        .Extensions = "PCX",
        .DialogPage = {ParamsDialogPage::Pcx},
        // Behind a stream header, behind the old header of four bytes, or by the maker's byte and the version, which a
        // Targa file with an identification of 10 bytes has too.
        .Signature =
            [](TStream& stream) {
                const Bytes head = PeekBytes(stream, 2);
                if (HasSignature(stream, 12, "PCX2\0"sv) || HasSignature(stream, 4, "PCX\0"sv)) return Evidence::Strong;
                const bool isPlain = stream.GetSize() > 128 && head.size() == 2 && head[0] == 10 && head[1] <= 5;
                return isPlain ? Evidence::Weak : Evidence::None;
            },
        .Read = PcxReadImage,
        .Write = PcxWriteImage,
        .Traits = {Saves24Bits},
        .Load = LoadPcx,
        .Save = SavePcx,
        .DescribeVariant =
            [](const TIOParamsVals& params) { return WordFor(params.PCXCompression, {" Uncompressed"}); },
        .Calls = Calls<&IO::LoadFromFilePCX, &IO::LoadFromStreamPCX, &IO::SaveToFilePCX, &IO::SaveToStreamPCX>,
    },
    {
        .Id = kFormatBmp,
        .FullName = "Windows Bitmap",
        .Extensions = "BMP;DIB;RLE",
        .DialogPage = {ParamsDialogPage::Bmp},
        .Signature = [](TStream& stream) { return StrongIf(HasSignature(stream, 14, "BM")); },
        .Read = BmpReadImage,
        .Write = BmpWriteImage,
        .DescribeVariant =
            [](const TIOParamsVals& params) {
                return WordFor(params.BMPVersion, {" ver.1", " ver.3", " OS/2 v.1", " OS/2 v.2"});
            },
        .Calls = Calls<&IO::LoadFromFileBMP, &IO::LoadFromStreamBMP, &IO::SaveToFileBMP, &IO::SaveToStreamBMP>,
    },
    {
        .Id = kFormatRawBitmap,
        .FullName = "Raw Bitmap",
        .Extensions = "",
        .Read = RawBitmapReadImage,
        .Write = RefuseToWrite,
        .Traits = {NoDefaultResolution, NoDpiAdjustment, NoViewDpi},
        .Calls = Calls<&IO::LoadFromFileRawBitmap, &IO::LoadFromStreamRawBitmap>,
    },
    {
        .Id = kFormatIco,
        .FullName = "Windows Icon",
        .Extensions = "ICO",
        .Recognise = {Strong<IsIcoStream>, 50},
        .Read = IcoReadImage,
        .Write = IcoWriteImage,
        .Traits = {Saves24Bits},
        .CountFrames = IcoImageCountOfFile,
        .PictureIndex = &TIOParamsVals::ICOImageIndex,
        .Calls = Calls<&IO::LoadFromFileICO, &IO::LoadFromStreamICO, &IO::SaveToFileICO, &IO::SaveToStreamICO>,
    },
    {
        .Id = kFormatCur,
        .FullName = "Windows Cursor",
        .Extensions = "CUR",
        .Recognise = {Strong<IsCurStream>, 60},
        .Read = CurReadImage,
        .CountFrames = IcoImageCountOfFile,
        .PictureIndex = &TIOParamsVals::CURImageIndex,
        .Calls = Calls<&IO::LoadFromFileCUR, &IO::LoadFromStreamCUR>,
    },
    {
        .Id = kFormatPng,
        .FullName = "Portable Network Graphics",
        .Extensions = "PNG",
        .DialogPage = {ParamsDialogPage::Png},
        .Recognise = {[](TStream& stream) { return StrongIf(stream.GetSize() > 8 && IsPngStream(stream)); }, 30},
        .Read = PngReadImage,
        .Write = PngWriteImage,
        .Load = LoadPng,
        .DescribeVariant =
            [](const TIOParamsVals& params) { return QString(params.PNGInterlaced ? " Interlaced" : ""); },
        .Calls = Calls<&IO::LoadFromFilePNG, &IO::LoadFromStreamPNG, &IO::SaveToFilePNG, &IO::SaveToStreamPNG>,
    },
    {
        .Id = kFormatDicom,
        .FullName = "DICOM Bitmap",
        .Extensions = "DCM;DIC;DICOM",
        .Recognise = {WeighDicom, 40},
        .Read = DicomReadImage,
        .Traits = {NoDefaultResolution, NoDpiAdjustment, NoViewDpi},
        .CountFrames = DicomImageCount,
        .PictureIndex = &TIOParamsVals::ImageIndex,
        .Calls = Calls<&IO::LoadFromFileDICOM, &IO::LoadFromStreamDICOM>,
    },
    {
        .Id = kFormatWmf,
        .FullName = "Windows Metafile",
        .Extensions = "WMF",
        .Recognise = {Strong<IsWmfStream>, 130},
        .Read = MetafileReadImage,
        .Traits = {NoDpiAdjustment},
        .Load = LoadMetafile,
        .Calls = kMetafileCalls,
    },
    {
        .Id = kFormatEmf,
        .FullName = "Enhanced Windows Metafile",
        .Extensions = "EMF",
        .Recognise = {Strong<IsEmfStream>, 140},
        .Read = MetafileReadImage,
        .Traits = {NoDpiAdjustment},
        .Load = LoadMetafile,
        .Calls = kMetafileCalls,
    },
    {
        .Id = kFormatTga,
        .FullName = "Targa Bitmap",
        .Extensions = "TGA;TARGA;VDA;ICB;VST;PIX",
        .DialogPage = {ParamsDialogPage::Tga},
        .Recognise = {Weak<IsTgaStream>, 70},  // a plausible header of a few fields
        .Read = TgaReadImage,
        .Write = TgaWriteImage,
        .Traits = {Saves24Bits},
        .DescribeVariant =
            [](const TIOParamsVals& params) { return QString(params.TGACompressed ? " Compressed" : " Uncompressed"); },
        .Calls = Calls<&IO::LoadFromFileTGA, &IO::LoadFromStreamTGA, &IO::SaveToFileTGA, &IO::SaveToStreamTGA>,
    },
    {
        .Id = kFormatPxm,
        .FullName = "Portable Pixmap, GrayMap, BitMap",
        .Extensions = "PXM;PPM;PGM;PBM",
        .Recognise = {Strong<IsPxmStream>, 80},
        .Read = PxmReadImage,
        .Write = PxmWriteImage,
        .Traits = {NoViewDpi},
        .Calls = Calls<&IO::LoadFromFilePXM, &IO::LoadFromStreamPXM, &IO::SaveToFilePXM, &IO::SaveToStreamPXM>,
    },
    {
        .Id = kFormatWbmp,
        .FullName = "Wireless Bitmap",
        .Extensions = "WBMP",
        .Recognise = {Strong<IsWbmpStream>, 85},
        .Read = WbmpReadImage,
        .Write = WbmpWriteImage,
        .Traits = {Saves24Bits, NoDpiAdjustment, NoViewDpi},
        .Calls = Calls<&IO::LoadFromFileWBMP, &IO::LoadFromStreamWBMP, &IO::SaveToFileWBMP, &IO::SaveToStreamWBMP>,
    },
    {
        .Id = kFormatJp2,
        .FullName = "JPEG2000",
        .Extensions = "JP2",
        .DialogPage = {ParamsDialogPage::Jpeg2000},
        .Recognise = {Strong<IsJp2Stream>, 90},
        .Read = Jpeg2000ReadImage,
        .Write = Jp2WriteImage,
        .Traits = {Saves24Bits},
        .DescribeVariant = DescribeJpeg2000,
        .Calls = Calls<&IO::LoadFromFileJP2, &IO::LoadFromStreamJP2, &IO::SaveToFileJP2, &IO::SaveToStreamJP2>,
    },
    {
        .Id = kFormatJ2k,
        .FullName = "JPEG2000 Code Stream",
        .Extensions = "J2K;JPC;J2C",
        .DialogPage = {ParamsDialogPage::Jpeg2000},
        .Recognise = {Strong<IsJ2kCodestream>, 100},
        .Read = Jpeg2000ReadImage,
        .Write = J2kWriteImage,
        .Traits = {Saves24Bits},
        .DescribeVariant = DescribeJpeg2000,
        .Calls = Calls<&IO::LoadFromFileJ2K, &IO::LoadFromStreamJ2K, &IO::SaveToFileJ2K, &IO::SaveToStreamJ2K>,
    },
    {
        .Id = kFormatPostScript,
        .FullName = "PostScript Level 2",
        .Extensions = "PS;EPS",
        .Write = PostScriptWriteImage,
        .Traits = {Saves24Bits},
        .Calls = Calls<nullptr, nullptr, &IO::SaveToFilePS, &IO::SaveToStreamPS>,
    },
    {
        .Id = kFormatPdf,
        .FullName = "Adobe PDF",
        .Extensions = "PDF",
        .Write = PdfWriteImage,
        .Traits = {Saves24Bits},
        .Calls = Calls<nullptr, nullptr, &IO::SaveToFilePDF, &IO::SaveToStreamPDF>,
    },
    {
        .Id = kFormatDcx,
        .FullName = "Multipage PCX",
        .Extensions = "DCX",
        .Recognise = {Strong<IsDcxStream>, 120},
        .Read = DcxReadImage,
        .Write = DcxWriteImage,
        .CountFrames = DcxPageCountOfFile,
        .PictureIndex = &TIOParamsVals::DCXImageIndex,
        .Calls = Calls<&IO::LoadFromFileDCX, &IO::LoadFromStreamDCX, &IO::SaveToFileDCX, &IO::SaveToStreamDCX>,
    },
    {
        .Id = kFormatCameraRaw,
        .FullName = "Camera RAW",
        .Extensions = "CRW;CR2;NEF;RAW;PEF;RAF;X3F;BAY;ORF;SRF;MRW;DCR;SR2",
        .Recognise = {Weak<IsCameraRawStream>, kTurnAfterRegisteredFormats},  // the vaguest test of all
        .Read = CameraRawReadImage,
        .DescribeVariant = [](const TIOParamsVals& params) { return " (" + params.RAWCamera + ")"; },
        .Calls = Calls<&IO::LoadFromFileRAW, &IO::LoadFromStreamRAW>,
    },
    {
        .Id = kFormatPsd,
        .FullName = "Photoshop PSD",
        .Extensions = "PSD",
        .Recognise = {Strong<IsPsdStream>, 150},
        .Read = PsdReadImage,
        .Write = PsdWriteImage,
        .Traits = {LoadsDocument},
        .Load = LoadPsd,
        .Save = SavePsd,
        .Calls = Calls<&IO::LoadFromFilePSD, &IO::LoadFromStreamPSD, &IO::SaveToFilePSD, &IO::SaveToStreamPSD>,
    },
    {
        .Id = kFormatObjects,
        .FullName = "Vectorial objects",
        .Extensions = "IEV",
        .Recognise = {Strong<IETestIEVStream>, 160},
        .Read = ReadFlattenedObjects,
        .Write = RefuseToWrite,
        .Traits = kDocumentTraits,
        .Load = LoadViewFormat,
        .Calls = kViewFormatCalls<kFormatObjects>,
    },
    {
        .Id = kFormatLayers,
        .FullName = "Layers",
        .Extensions = "LYR",
        .Recognise = {Strong<IETestLayersStream>, 170},
        .Read = ReadFlattenedLayers,
        .Write = RefuseToWrite,
        .Traits = kDocumentTraits,
        .Load = LoadViewFormat,
        .Calls = kViewFormatCalls<kFormatLayers>,
    },
    {
        .Id = kFormatProject,
        .FullName = "Layers and objects",
        .Extensions = "ALL",
        .Recognise = {Strong<IETestProjectStream>, 180},
        .Read = ReadFlattenedProject,
        .Write = RefuseToWrite,
        .Traits = kDocumentTraits,
        .Load = LoadViewFormat,
        .Calls = kViewFormatCalls<kFormatProject>,
    },
    {
        .Id = kFormatHdPhoto,
        .FullName = "Microsoft HD Photo",
        .Extensions = "WDP;HDP",
        .IsAvailable = IsWicAvailable,
        .Recognise = {Strong<IsHdPhotoStream>, 10},  // before TIFF, as it is a TIFF container
        .Read = HdPhotoReadImage,
        .Write = HdPhotoWriteImage,
        .CountFrames = HdPhotoImageCount,
        .PictureIndex = &TIOParamsVals::ImageIndex,
        .Calls = Calls<&IO::LoadFromFileHDP, &IO::LoadFromStreamHDP, &IO::SaveToFileHDP, &IO::SaveToStreamHDP>,
    },
};

// AVI is recognised, but read only as a video, so it has no row. Its test takes this turn among theirs.
constexpr ContentTestStep kAviTest{kFormatAvi, {Strong<IsAviStream>, 110}};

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

#include "formats/pages/pdf_format.h"

#include <QDateTime>
#include <QLocale>

#include "formats/pages/page_images.h"
#include "imagecore/encoding/ascii_encoders.h"
#include "imagecore/geometry/rectangles.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

using Array = TIEPDFArrayObject;
using Boolean = TIEPDFBooleanObject;
using Dictionary = TIEPDFDictionaryObject;
using Name = TIEPDFNameObject;
using Number = TIEPDFNumericObject;
using Stream = TIEPDFStreamObject;

Stream ImageStream(Bytes data, const char* filter = nullptr) {
    Dictionary kind;
    kind.Set<Name>("Type", "XObject");
    kind.Set<Name>("Subtype", "Image");
    Stream image(std::move(data), std::move(kind));
    if (filter) image.Dictionary.Set<Name>("Filter", filter);
    return image;
}

Stream RunLengthStream(const TIEBitmap& image) {
    Stream stream = ImageStream(IERunLengthEncode(pages::PlainRows(image)));
    stream.Dictionary.Set<Array>("Filter").Add<Name>("RunLengthDecode");
    return stream;
}

Stream FaxStream(const TIEBitmap& image, CcittCoding coding) {
    Stream stream = ImageStream(pages::FaxCodedRows(image, coding), "CCITTFaxDecode");
    auto& options = stream.Dictionary.Set<Dictionary>("DecodeParms");
    options.Set<Number>("K", pages::FaxK(coding));
    options.Set<Boolean>("BlackIs1", true);
    options.Set<Number>("Columns", image.GetWidth());
    options.Set<Number>("Rows", image.GetHeight());
    options.Set<Boolean>("EndOfLine", false);
    options.Set<Boolean>("Uncompressed", true);
    options.Set<Boolean>("EncodedByteAlign", false);
    options.Set<Boolean>("EndOfBlock", false);
    return stream;
}

Stream LzwStream(const TIEBitmap& image, TiffLzwEncodeHook encode) {
    if (!encode) throw EWriteError("No LZW encoder");
    TMemoryStream coded;
    encode(pages::PlainRows(image), coded);
    return ImageStream(coded.Take(), "LZWDecode");
}

Stream CodedStream(const TIEBitmap& image, TIOParamsVals& params, TIEProgressState& progress) {
    using enum TIEPdfCompression;
    TIEPdfCompression& compression = params.PDFCompression;
    if (compression == LZW) return LzwStream(image, params.TIFFLzwEncoder);
    if (image.GetPixelFormat() == ie1g) {
        if (compression == Jpeg) compression = Group3Fax2D;
        if (compression == RunLength) return RunLengthStream(image);
        if (compression == Group4Fax) return FaxStream(image, CcittCoding::Group4);
        if (compression == Group3Fax2D) return FaxStream(image, CcittCoding::Group3TwoD);
    }
    if (compression == Jpeg) return ImageStream(pages::JpegCoded(image, params, true, progress), "DCTDecode");
    return ImageStream(pages::PlainRows(image));
}

Stream ImageObject(const TIEBitmap& image, TIOParamsVals& params, TIEProgressState& progress) {
    Stream object = CodedStream(image, params, progress);
    const bool isBilevel = image.GetPixelFormat() == ie1g;
    const bool isGrayJpeg =
        params.PDFCompression == TIEPdfCompression::Jpeg && params.JPEGColorSpace == TIEJpegColorSpace::Gray;
    object.Dictionary.Set<Name>("ColorSpace", isBilevel || isGrayJpeg ? "DeviceGray" : "DeviceRGB");
    object.Dictionary.Set<Number>("BitsPerComponent", isBilevel ? 1 : 8);
    object.Dictionary.Set<Number>("Width", image.GetWidth());
    object.Dictionary.Set<Number>("Height", image.GetHeight());
    return object;
}

Stream PageContents(const std::string& imageName, QSize imageSize, QSize paper) {
    const QSize fitted = IEFitSize(imageSize, paper);
    const QString text = QString::asprintf("q\n%d 0 0 %d 0 %d cm\n/%s Do\nQ", fitted.width(), fitted.height(),
                                           paper.height() - fitted.height(), imageName.c_str());
    return Stream(ToBytes(AsBytes(text.toLatin1())));
}

// ASCII as it is, and anything else as UTF-16BE behind a byte order mark (PDF 1.4, section 3.8.1).
std::string TextString(const QString& text) {
    if (std::ranges::all_of(text, [](QChar c) { return c.unicode() < 0x80; })) return text.toStdString();
    std::string bytes = "\xFE\xFF";
    for (const QChar c : text) bytes += {static_cast<char>(c.row()), static_cast<char>(c.cell())};
    return bytes;
}

Dictionary DocumentInfo(const PdfParams& params) {
    const QString now = QLocale::c().toString(QDateTime::currentDateTime(), "yyyyMMddHHmmss");
    const std::pair<const char*, QString> texts[] = {
        {"Title", params.PDFTitle},       {"Author", params.PDFAuthor},   {"Subject", params.PDFSubject},
        {"Keywords", params.PDFKeywords}, {"Creator", params.PDFCreator}, {"Producer", params.PDFProducer},
        {"CreationDate", "D:" + now},
    };
    Dictionary info;
    for (const auto& [key, text] : texts) {
        if (!text.isEmpty()) info.Set<TIEPDFStringObject>(key, TextString(text));
    }
    return info;
}

}  // namespace

std::unique_ptr<TIEPdfSession> PdfBegin() {
    auto session = std::make_unique<TIEPdfSession>();
    PdfCreateCatalog(session->Objects);
    session->Resources = &PdfAddObject(session->Objects, Dictionary());
    auto& procedureSets = session->Resources->Set<Array>("ProcSet");
    procedureSets.Add<Name>("PDF");
    procedureSets.Add<Name>("ImageB");
    session->ImageNames = &session->Resources->Set<Dictionary>("XObject");
    return session;
}

void PdfAddPage(TIEPdfSession& session, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    AbortOnFailure(progress, [&] {
        const QSize paper(params.PDFPaperWidth, params.PDFPaperHeight);
        const ConvertedImage image = pages::PageImage(bitmap, paper, params);
        const std::string name = "lm" + std::to_string(session.Pages.size() + 1);
        const Stream& object = PdfAddObject(session.Objects, ImageObject(*image, params, progress));
        const Stream& contents = PdfAddObject(session.Objects, PageContents(name, image->GetSize(), paper));
        session.ImageNames->Set<TIEPDFRefObject>(name, object.Number);

        Array mediaBox;
        for (const int edge : {0, 0, paper.width(), paper.height()}) mediaBox.Add<Number>(edge);
        PdfCreatePage(session.Objects, session.Pages, session.Resources, contents.Number, std::move(mediaBox));
    });
}

void PdfFinish(std::unique_ptr<TIEPdfSession> session, TStream& stream, const TIOParamsVals& params) {
    if (!session) return;
    PdfCreatePageTree(session->Objects, session->Pages);
    const Dictionary& info = PdfAddObject(session->Objects, DocumentInfo(params));
    PdfWriteFile(stream, session->Objects, info);
}

void PdfWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    AbortOnFailure(progress, [&] {
        std::unique_ptr<TIEPdfSession> session = PdfBegin();
        PdfAddPage(*session, bitmap, params, progress);
        if (!progress.Aborted()) PdfFinish(std::move(session), stream, params);
    });
}

}  // namespace qm

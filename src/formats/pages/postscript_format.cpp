#include "formats/pages/postscript_format.h"

#include <QDateTime>
#include <QLocale>

#include "formats/pages/page_images.h"
#include "imagecore/encoding/ascii_encoders.h"
#include "imagecore/geometry/rectangles.h"
#include "imagecore/streams/stream_routines.h"
#include "platform/io/byte_writer.h"
#include "platform/text_encoding.h"

namespace qm {
namespace {

constexpr int kPageCountWidth = 6;
const QString kAscii85Source = QStringLiteral("currentfile /ASCII85Decode filter ");

// What draws a picture, once its size and its matrix are on the stack.
struct ImageProgram {
    QStringList Sources;
    QString Operator;
    ByteWriter Data = ByteWriter();
    std::int64_t CharacterCount = 0;

    void AddBlock(ByteView coded) { Data.Write(IEASCII85Encode(coded, &CharacterCount)); }
};

void WriteLines(TStream& stream, const QStringList& lines) {
    for (const QString& line : lines) IEStreamWriteLine(stream, line);
}

// A comment must stay on its line and within seven bits. Other characters than ASCII take the conventions' second
// form of text: a string in parentheses, with octal escapes.
QString CommentText(QString text) {
    std::ranges::replace_if(
        text, [](QChar c) { return c.category() == QChar::Other_Control; }, QChar(' '));
    if (std::ranges::all_of(text, [](QChar c) { return c.unicode() < 0x80; })) return text;
    QString escaped;
    for (const std::uint8_t byte : EncodeText(text)) {
        const bool isPlain = byte < 0x80 && byte != '(' && byte != ')' && byte != '\\';
        escaped += isPlain ? QString(QChar(byte)) : QString::asprintf("\\%03o", byte);
    }
    return '(' + escaped + ')';
}

QString PageCountLine(int count) {
    return "%%Pages: " + QString::number(count).leftJustified(kPageCountWidth);
}

ImageProgram PsEncodeBilevelRunLength(const TIEBitmap& image, TIEProgressState& progress) {
    ImageProgram program{.Sources = {kAscii85Source + "/RunLengthDecode filter"}, .Operator = "image"};
    ByteWriter rows;
    for (int y = 0; y < image.GetHeight(); ++y) {
        rows.Write(RowBytes(image, y));
        progress.Advance();
    }
    program.AddBlock(IERunLengthEncode(rows.Data()));
    return program;
}

ImageProgram PsEncodeBilevelCcitt(const TIEBitmap& image, CcittCoding coding) {
    const QString filter = QString::asprintf(
        "<< /K %d /BlackIs1 true /Columns %d /Rows %d /EndOfLine false /Uncompressed true /EncodedByteAlign false "
        "/EndOfBlock false >> /CCITTFaxDecode filter",
        pages::FaxK(coding), image.GetWidth(), image.GetHeight());
    ImageProgram program{.Sources = {kAscii85Source + filter}, .Operator = "image"};
    program.AddBlock(pages::FaxCodedRows(image, coding));
    return program;
}

ImageProgram PsEncodeJpeg(const TIEBitmap& image, TIOParamsVals& params, TIEProgressState& progress) {
    ImageProgram program{.Sources = {kAscii85Source + "<< >> /DCTDecode filter", "false 3"}, .Operator = "colorimage"};
    program.AddBlock(pages::JpegCoded(image, params, false, progress));
    return program;
}

// Three procedures take turns, and each call reads one channel of one row through filters of its own.
ImageProgram PsEncodeChannelRows(const TIEBitmap& image, TIEProgressState& progress) {
    ImageProgram program{.Operator = "colorimage"};
    const QStringList buffers{"rstr", "gstr", "bstr"};
    for (const QString& buffer : buffers) {
        program.Sources << QString("/%1 %2 string def").arg(buffer).arg(image.GetWidth());
    }
    for (const QString& buffer : buffers) {
        program.Sources << '{' + kAscii85Source + "/RunLengthDecode filter " + buffer + " readstring pop}";
    }
    program.Sources << "true 3";

    Bytes samples(image.GetWidth());
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (const ColorChannel channel : kRedGreenBlue) {
            ReadChannelRow(image, y, channel, samples);
            program.AddBlock(IERunLengthEncode(samples));
        }
        progress.Advance();
    }
    return program;
}

ImageProgram PsEncodeImage(const TIEBitmap& image, TIOParamsVals& params, TIEProgressState& progress) {
    using enum TIEPsCompression;
    const TIEPsCompression compression = params.PSCompression;
    progress.Begin(image.GetHeight());
    if (image.GetPixelFormat() != ie1g) {
        return compression == Jpeg ? PsEncodeJpeg(image, params, progress) : PsEncodeChannelRows(image, progress);
    }
    if (compression == RunLength) return PsEncodeBilevelRunLength(image, progress);
    return PsEncodeBilevelCcitt(image, compression == Group4Fax ? CcittCoding::Group4 : CcittCoding::Group3TwoD);
}

void PsWritePage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress,
                 int number) {
    const QSize paper(params.PSPaperWidth, params.PSPaperHeight);
    const ConvertedImage image = pages::PageImage(bitmap, paper, params);
    const ImageProgram program = PsEncodeImage(*image, params, progress);
    const auto [width, height] = std::pair(image->GetWidth(), image->GetHeight());
    const QSize fitted = IEFitSize(image->GetSize(), paper);

    // The origin moves to the top edge, from which the rows run downwards.
    WriteLines(stream, {"%%Page: " + QString("%1 %1").arg(number), QString("0 %1 translate").arg(paper.height()),
                        QString("%1 -%2 scale").arg(fitted.width()).arg(fitted.height()),
                        QString("%1 %2 %3").arg(width).arg(height).arg(image->GetPixelFormat() == ie1g ? 1 : 8),
                        QString("[ %1 0 0 %2 0 0 ]").arg(width).arg(height)});
    WriteLines(stream, program.Sources);
    WriteLines(stream,
               {"%%BeginData:      " + QString::number(program.CharacterCount) + " ASCII Bytes", program.Operator});
    stream.WriteBuffer(program.Data.Data());
    WriteLines(stream, {"%%EndData", "showpage"});
}

}  // namespace

std::unique_ptr<TIEPostScriptSession> PostScriptBegin(TStream& stream, const TIOParamsVals& params) {
    const QString now = QLocale::c().toString(QDateTime::currentDateTime(), "ddd MMM dd HH:mm:ss yyyy");
    WriteLines(stream, {"%!PS-Adobe-3.0", "%%Creator: Lumivex by Ostrevan", "%%Title: " + CommentText(params.PSTitle),
                        "%%CreationDate: " + now, "%%DocumentData: Clean7Bit", "%%LanguageLevel: 2"});
    auto session = std::make_unique<TIEPostScriptSession>();
    session->PageCountPosition = stream.GetPosition();
    const QString corner = QString("%1 %2").arg(params.PSPaperWidth - 1LL).arg(params.PSPaperHeight - 1LL);
    WriteLines(stream, {PageCountLine(0), "%%BoundingBox: 0 0 " + corner, "%%EndComments"});
    session->EndPosition = stream.GetPosition();
    return session;
}

void PostScriptAddPage(TIEPostScriptSession& session, TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params,
                       TIEProgressState& progress) {
    AbortOnFailure(progress, [&] {
        stream.SetPosition(session.EndPosition);
        PsWritePage(stream, bitmap, params, progress, session.PageCount + 1);
        session.EndPosition = stream.GetPosition();
        stream.SetPosition(session.PageCountPosition);
        IEStreamWriteLine(stream, PageCountLine(++session.PageCount));
        stream.SetPosition(session.EndPosition);
    });
}

void PostScriptFinish(std::unique_ptr<TIEPostScriptSession> session, TStream& stream) {
    if (!session) return;
    stream.SetPosition(session->EndPosition);
    WriteLines(stream, {"%%Trailer", "%%EOF"});
}

void PostScriptWriteImage(TStream& stream, const TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    AbortOnFailure(progress, [&] {
        std::unique_ptr<TIEPostScriptSession> session = PostScriptBegin(stream, params);
        PostScriptAddPage(*session, stream, bitmap, params, progress);
        PostScriptFinish(std::move(session), stream);
    });
}

}  // namespace qm

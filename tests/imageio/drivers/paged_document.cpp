// Writes a PostScript or PDF document of several pages, by the extension of OUT, on paper of 120 x 90 points:
//
//     paged_document COMPRESSION OUT PICTURE...
#include <QStringList>

#include "formats/pages/pdf_format.h"
#include "formats/pages/postscript_format.h"
#include "imageio/lumivex_io.h"
#include "platform/io/atomic_file.h"

int main(int argc, char** argv) {
    using namespace qm;
    if (argc < 4) return 2;
    TLumivexIO io;
    TIOParamsVals params;
    params.PSPaperWidth = params.PDFPaperWidth = 120;
    params.PSPaperHeight = params.PDFPaperHeight = 90;
    params.PSCompression = static_cast<TIEPsCompression>(QString(argv[1]).toInt());
    params.PDFCompression = static_cast<TIEPdfCompression>(QString(argv[1]).toInt());

    AtomicFileStream file(argv[2]);
    auto pdf = QString(argv[2]).endsWith(".pdf") ? PdfBegin() : nullptr;
    auto postScript = pdf ? nullptr : PostScriptBegin(file, params);
    TIEProgressState progress(io.Aborting);
    for (const QString& picture : QStringList(argv + 3, argv + argc)) {
        io.LoadFromFile(picture);
        if (pdf) PdfAddPage(*pdf, *io.GetIEBitmap(), params, progress);
        if (postScript) PostScriptAddPage(*postScript, file, *io.GetIEBitmap(), params, progress);
        if (io.Aborting) return 1;
    }
    PdfFinish(std::move(pdf), file, params);
    PostScriptFinish(std::move(postScript), file);
    file.Commit();
}
